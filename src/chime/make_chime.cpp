// Writes the program's default alert sound: two strokes of a small bell,
// synthesised from a church bell's partials so that nothing recorded (and no
// licence we could not show) ships with the program. Run at build time:
//   make_chime OUT.wav
// The file is 16-bit mono PCM WAV, which every audio back end plays.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 3.5;

// A tuned bell's partials as multiples of its strike note (hum, prime,
// tierce, quint, nominal, and the upper ones), with their loudness and how
// fast each dies away: the high ones first, so the hum is what lingers.
struct Partial {
    double ratio;
    double level;
    double decayPerSecond;
};
constexpr Partial kPartials[] = {
    {0.5, 0.35, 0.9}, {1.0, 0.55, 1.3}, {1.2, 0.40, 1.8}, {1.5, 0.25, 2.2},
    {2.0, 0.60, 2.0}, {2.5, 0.20, 3.2}, {3.0, 0.15, 4.0}, {4.0, 0.10, 5.5},
};

void Strike(std::vector<double>& out, double startSeconds, double note, double loudness) {
    const auto first = static_cast<std::size_t>(startSeconds * kRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        // A few milliseconds of attack: a sample that jumps from silence clicks.
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const Partial& p : kPartials) {
            v += p.level * std::exp(-p.decayPerSecond * t) *
                 std::sin(2 * std::numbers::pi * note * p.ratio * t);
        }
        out[i] += loudness * attack * v;
    }
}

void PutLe(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) {
        f.put(static_cast<char>((v >> (8 * b)) & 0xFF));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chime OUT.wav\n");
        return 2;
    }
    std::vector<double> samples(static_cast<std::size_t>(kSeconds * kRate), 0.0);
    Strike(samples, 0.0, 587.33, 1.0); // D5
    Strike(samples, 0.55, 440.0, 0.8); // A4
    // A soft fade over the last half second, so the file does not end in a cut.
    const std::size_t fade = kRate / 2;
    for (std::size_t k = 0; k < fade; ++k) {
        samples[samples.size() - 1 - k] *= static_cast<double>(k) / fade;
    }
    double peak = 0;
    for (double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    const double gain = peak > 0 ? 0.7 / peak : 0;

    std::ofstream f(argv[1], std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "make_chime: cannot write %s\n", argv[1]);
        return 1;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    PutLe(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    PutLe(f, 16, 4);        // format chunk size
    PutLe(f, 1, 2);         // PCM
    PutLe(f, 1, 2);         // mono
    PutLe(f, kRate, 4);     // sample rate
    PutLe(f, kRate * 2, 4); // bytes per second
    PutLe(f, 2, 2);         // block align
    PutLe(f, 16, 2);        // bits per sample
    f.write("data", 4);
    PutLe(f, dataBytes, 4);
    for (double s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(s * gain * 32767));
        PutLe(f, static_cast<std::uint16_t>(v), 2);
    }
    return f.good() ? 0 : 1;
}
