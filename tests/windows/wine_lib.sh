# A throwaway Wine prefix for running Windows programs in the tests: wine_prefix_create makes it, and
# wine_prefix_remove removes it with every Wine process in it; the script that sources this calls the
# latter from its exit trap, so that it runs on failure too:
#   source tests/windows/wine_lib.sh; trap wine_prefix_remove EXIT; wine_prefix_create; wine_run prog.exe
#   WINE                  the 64-bit Wine loader (default /usr/lib/wine/wine64)
#   WINEPREFIX            set by wine_prefix_create: the prefix, in a fresh directory under $TMPDIR
#   HOME, XDG_*_HOME      set by wine_prefix_create: a home beside the prefix, removed with it
# Programs run with WINEDEBUG=-all (Wine's own chatter would bury the program's) and without the Mono and
# Gecko installers a new prefix would otherwise offer.

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-$(dirname "$WINE")/wineserver}
export WINEDEBUG=-all
# winemenubuilder would write menu entries and file associations for the desktop into the home, and
# Wine's PulseAudio driver would leave a runtime directory in /tmp outside a session: sound goes to the
# prefix's own silent ALSA device instead. An xinput1_4.dll beside a program is taken before Wine's own, as
# Windows takes it: the pad test puts a stand-in there.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winepulse.drv=d;xinput1_4=n,b"
export WINEARCH=win64
# Wine's device manager asks the session bus for disks; with no bus to ask, the D-Bus library would start a
# bus daemon of its own that outlives the tests.
export DBUS_SESSION_BUS_ADDRESS=disabled:
wine_prefix_owned=

# Makes a fresh prefix (some 8 s) and keeps a wineserver for it while the script runs, so that each program
# started in it does not wait for a server to start.
wine_prefix_create() {
  wine_prefix_owned=$(mktemp -d "${TMPDIR:-/tmp}/orbellan-wine.XXXXXX")
  export WINEPREFIX=$wine_prefix_owned/prefix
  # Wine links the prefix's user folders to the home and writes beside it: a home of the prefix's own
  # keeps the user's untouched.
  export HOME=$wine_prefix_owned/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  # The server keeps its socket in a directory under TMPDIR that outlives it, and every Wine program must
  # be given the same TMPDIR to find the server: here, inside the prefix's directory. Whatever else runs
  # meanwhile gets it too, a build as another user among them: like /tmp, anyone may use it.
  export TMPDIR=$wine_prefix_owned/tmp
  mkdir -p "$WINEPREFIX" "$HOME" "$TMPDIR"
  chmod 711 "$wine_prefix_owned"
  chmod 1777 "$TMPDIR"
  # One sound device that takes every sound and plays it nowhere, whatever sound cards the machine has or
  # lacks: programs in the prefix play their sounds (and ALSA finds nothing to complain of on their
  # standard error).
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$wine_prefix_owned/asound.conf"
  export ALSA_CONFIG_PATH=$wine_prefix_owned/asound.conf
  "$WINESERVER" -p
  "$WINE" wineboot --init >/dev/null 2>&1
}

# Ends every Wine process of the prefix, waits for its server to go, and removes the prefix.
wine_prefix_remove() {
  [ -n "$wine_prefix_owned" ] || return 0
  WINEPREFIX=$wine_prefix_owned/prefix "$WINESERVER" -k 2>/dev/null || true
  WINEPREFIX=$wine_prefix_owned/prefix timeout 20 "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$wine_prefix_owned"
  wine_prefix_owned=
}

# wine_run PROGRAM.exe [ARG...]: runs a Windows program in the prefix; its status is the program's.
wine_run() {
  "$WINE" "$@"
}
