/*
 * Fingerprints the global game state and reports it. The digestFields table records each GameState
 * member's offset, size and alignment. stateDigest hashes the bytes of the members marked hashed,
 * and digestCoverageGap checks the table against the struct's real layout. summarizeState and
 * printDigestLine produce the readable numbers printed beside the hash.
 */
#include "tools/replay/state_digest.h"

#include <cstddef>

#include "app/game_state.h"
#include "platform/sound.h"

namespace {

// One GameState member as the layout sees it: where it starts, how many bytes it spans, and the
// alignment its type demands.
struct DigestField {
    const char* name;
    size_t offset;
    size_t size;
    size_t alignment;
    bool hashed;  // the GL handles are listed for the coverage check but never hashed
};

// #name gives the text that digestCoverageGap reports. alignof on the member's declared type gives
// its alignment, which for an array is its element's.
#define FIELD(name) {#name, offsetof(GameState, name), sizeof(GameState::name), alignof(decltype(GameState::name)), true}
#define HANDLE(name) {#name, offsetof(GameState, name), sizeof(GameState::name), alignof(decltype(GameState::name)), false}

// Every field of GameState in declaration order. A field added to GameState must be added here too;
// digestCoverageGap() (checked at every start of the driver) says where one is missing.
const DigestField digestFields[] = {
    FIELD(shipX), FIELD(shipY), FIELD(shipZ), FIELD(shields), FIELD(armour), FIELD(energy),
    FIELD(cameraPitch), FIELD(cameraYaw),
    FIELD(score), FIELD(level), FIELD(difficulty), FIELD(fireCooldown), FIELD(rechargeTimer), FIELD(flameFlicker),
    FIELD(shieldRechargeMode), FIELD(gameOver), FIELD(paused), FIELD(newGameRequested), FIELD(fireButtonHeld),
    FIELD(lastMouseX), FIELD(lastMouseY),
    FIELD(laserX), FIELD(laserY), FIELD(laserZ), FIELD(laserActive),
    FIELD(enemyX), FIELD(enemyY), FIELD(enemyZ), FIELD(enemyAlive), FIELD(enemyShields), FIELD(enemyArmour),
    FIELD(enemyLaserX), FIELD(enemyLaserY), FIELD(enemyLaserZ), FIELD(enemyLaserActive),
    FIELD(particleX), FIELD(particleY), FIELD(particleZ), FIELD(particleVX), FIELD(particleVY), FIELD(particleVZ),
    FIELD(particleSize), FIELD(particleRed), FIELD(particleGreen), FIELD(particleBlue), FIELD(particleLife),
    FIELD(starX), FIELD(starY), FIELD(starZ), FIELD(starSize), FIELD(starSpeed),
    HANDLE(moonTexture), HANDLE(earthTexture), HANDLE(sunTexture), HANDLE(quadric),
};

#undef FIELD
#undef HANDLE

// The standard 64-bit FNV offset basis and prime.
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

}  // namespace

uint64_t stateDigest()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&game);
    uint64_t hash = FNV_OFFSET;
    for (const DigestField& field : digestFields) {
        if (!field.hashed)
            continue;
        // FNV-1a order: xor the byte in, then multiply. Floats and bools are hashed as raw bytes,
        // so values that compare equal but differ in bits, such as 0.0 and -0.0, give different
        // digests.
        for (size_t i = 0; i < field.size; ++i) {
            hash ^= bytes[field.offset + i];
            hash *= FNV_PRIME;
        }
    }
    return hash;
}

const char* digestCoverageGap()
{
    size_t end = 0;
    const char* previous = "start";
    for (const DigestField& field : digestFields) {
        // A gap as large as the next field's alignment could hold a field of its own.
        if (field.offset < end || field.offset - end >= field.alignment)
            return previous;
        end = field.offset + field.size;
        previous = field.name;
    }
    // The tail is checked the same way, against the struct's own alignment.
    if (sizeof(GameState) - end >= alignof(GameState))
        return "end";
    return nullptr;
}

StateSummary summarizeState()
{
    // Value-initialised, so the counters below start at zero before the booleans are added in.
    StateSummary summary{};
    summary.level = game.level;
    summary.score = game.score;
    summary.shields = game.shields;
    summary.armour = game.armour;
    summary.energy = game.energy;
    for (bool active : game.laserActive)
        summary.lasers += active;
    for (bool alive : game.enemyAlive)
        summary.enemies += alive;
    for (bool active : game.enemyLaserActive)
        summary.enemyLasers += active;
    // A particle counts as live while its life is above zero.
    for (float life : game.particleLife)
        summary.particles += life > 0;
    summary.gameOver = game.gameOver;
    summary.paused = game.paused;
    return summary;
}

void printDigestLine(FILE* out, long frame, const ReplayTally& tally)
{
    const StateSummary s = summarizeState();
    // The cast matches %llx whatever type uint64_t is, and %016llx pads the hash to a fixed 16 hex
    // digits.
    std::fprintf(out,
                 "frame %ld: digest %016llx level %d score %d kills %ld escapes %ld shields %d armour %d energy %d "
                 "lasers %d enemies %d enemyLasers %d particles %d over %d paused %d sounds %ld\n",
                 frame, static_cast<unsigned long long>(stateDigest()), s.level, s.score, tally.kills, tally.escapes,
                 s.shields, s.armour, s.energy, s.lasers, s.enemies, s.enemyLasers, s.particles, s.gameOver ? 1 : 0,
                 s.paused ? 1 : 0, soundRequestCount());
    // Flushed per line, so each line reaches out before any later exit of the process.
    std::fflush(out);
}
