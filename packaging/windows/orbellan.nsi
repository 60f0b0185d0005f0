; The game's Windows installer. packaging/windows/make-packages.sh compiles it with makensis and defines:
;   VERSION      the game's version, as in packaging/CMakeLists.txt ("1.0")
;   STAGE        a folder holding orbellan.exe and the six data files
;   SIZE_KB      what the installed files take, in KiB, for Apps & features
;   OUTFILE      the installer to write
;   PE_TOOL      pe_timestamp.py, which zeroes the PE time stamp of the installer and the uninstaller
;   ICON         (optional) the game's icon, for the installer and the uninstaller
; A 64-bit installer for the 64-bit game: it writes to the 64-bit Program Files and the registry's 64-bit
; view on its own. Everything it installs is listed by name, and the uninstaller removes exactly that list.
; File dates are not stored (SetDateSave off), so the installer's bytes do not depend on when the files
; were checked out; the installed files get the time they were installed.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include x64.nsh

!define PUBLISHER "Marovek"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbellan"

Name "Orbellan"
OutFile "${OUTFILE}"
; makensis copies its stub's PE time stamp into both programs; the installer's integrity check leaves the
; header out, so it can be zeroed after the fact.
!finalize 'python3 "${PE_TOOL}" zero "%1"'
!uninstfinalize 'python3 "${PE_TOOL}" zero "%1"'
InstallDir "$PROGRAMFILES64\Orbellan"
; An upgrade or a second install goes over the copy already installed, wherever the player put it, so that
; the one Apps & features entry always describes the one copy and its uninstaller removes it whole. /D= on
; the command line, or another folder on the folder page, still wins, and the old copy goes.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Orbellan ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 ProductName "Orbellan"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 LegalCopyright "Copyright 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "Orbellan ${VERSION} setup"

!define MUI_ABORTWARNING
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The game and what it reads from its working directory, the install folder.
!macro ORBELLAN_FILES DO
  !insertmacro ${DO} orbellan.exe
  !insertmacro ${DO} moonmap1k.jpg
  !insertmacro ${DO} earthmap1k.jpg
  !insertmacro ${DO} sunmap.jpg
  !insertmacro ${DO} Laser.wav
  !insertmacro ${DO} EnergyBang.wav
  !insertmacro ${DO} Destruct.wav
!macroend
!macro INSTALL_FILE NAME
  File "${STAGE}\${NAME}"
!macroend
!macro REMOVE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Orbellan needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetShellVarContext all
FunctionEnd

Section "Orbellan"
  ; A copy installed before in another folder (the player chose a new one) is first removed by its own
  ; uninstaller, run in place, so that the one entry still describes the one copy.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
  SetOutPath "$INSTDIR"
  !insertmacro ORBELLAN_FILES INSTALL_FILE
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the game in its install folder, where it finds its textures and sounds: the
  ; working directory of a shortcut is the output path at the time it is made.
  CreateShortcut "$SMPROGRAMS\Orbellan.lnk" "$INSTDIR\orbellan.exe" "" "$INSTDIR\orbellan.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Orbellan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orbellan.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Orbellan.lnk"
  !insertmacro ORBELLAN_FILES REMOVE_FILE
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: anything a player put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
