#pragma once

#include <cstdint>
#include <random>

namespace nk {

/// The game's only source of chance. Seeded once, so the same seed and inputs give
/// the same run; the draws below are defined here, not by the standard library's
/// distributions, so they are the same with every compiler.
class Random {
public:
    explicit Random(uint64_t seed = 1) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }

    /// A whole number in [min, max); min when the range is empty.
    int Range(int min, int max) {
        if (max <= min)
            return min;
        uint64_t span = uint64_t(int64_t(max) - int64_t(min));
        return int(int64_t(min) + int64_t(_engine() % span));
    }
    /// A number in [min, max].
    float Range(float min, float max) { return min + (max - min) * float(Unit()); }
    /// A number in [0, 1).
    double Unit() { return double(_engine() >> 11) * 0x1.0p-53; }
    bool Chance(double probability) { return Unit() < probability; }

private:
    std::mt19937_64 _engine;
};

}  // namespace nk
