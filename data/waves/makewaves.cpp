// Synthesises the program's own short wave sounds for the sound test:
// 16-bit mono PCM at 22050 Hz, written into the directory given as argument.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int SampleRate = 22050;
constexpr double Pi = 3.14159265358979323846;

struct Note
{
    double start;  // seconds
    double length; // seconds
    double frequency;
    double decay; // per second; 0 keeps the level
    double level;
};

// Sums the notes, each a few harmonics under an attack and an exponential decay.
std::vector<double> render(const std::vector<Note> &notes, double seconds,
                           const std::vector<double> &harmonics)
{
    // The length is fixed here, 1.5 seconds giving 33075 samples; time no note covers stays
    // silent.
    std::vector<double> mix(std::size_t(seconds * SampleRate), 0.0);
    for (const Note &note : notes) {
        const std::size_t first = std::size_t(note.start * SampleRate);
        const std::size_t count = std::size_t(note.length * SampleRate);
        // The second condition cuts a note that would run past the end of the mix.
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / SampleRate;
            // A rise over 5 ms and a fall over the last 20 ms keep the note from starting or
            // stopping with a click. Since i stays below count, t stays below the length and the
            // release never turns negative.
            const double attack = std::min(1.0, t / 0.005);
            const double release = std::min(1.0, (note.length - t) / 0.02);
            double value = 0;
            for (std::size_t h = 0; h < harmonics.size(); ++h)
                value += harmonics[h] * std::sin(2 * Pi * note.frequency * double(h + 1) * t);
            // Notes add up where they overlap, so the mix may exceed 1; writeWave scales it back.
            // With decay 4 a note is down to about 0.37 after 0.25 seconds.
            mix[first + i] += note.level * attack * release * std::exp(-note.decay * t) * value;
        }
    }
    return mix;
}

// WAVE files store the low byte first. Shifting gives that order on any host: 22050, which is
// 0x5622, goes out as 22 56.
void put16(std::ofstream &out, std::uint16_t v)
{
    out.put(char(v & 0xFF));
    out.put(char(v >> 8));
}

void put32(std::ofstream &out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

// Writes a 44-byte header and then the samples. The sizes come from the sample count beforehand,
// so nothing has to be patched afterwards.
bool writeWave(const std::string &path, const std::vector<double> &samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the eight bytes of the tag and itself: 33075 samples make 66150 data
    // bytes, so 66186 is written.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, SampleRate);
    // Bytes per second, at two bytes a sample; the next two fields are bytes per frame and bits
    // per sample.
    put32(out, SampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // Normalised to a comfortable peak, well clear of clipping.
    double peak = 1e-9;
    // The peak starts just above zero, so a silent sound gives zeros and not a division by zero.
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // The loudest sample lands at 22937 on either side of zero. The cast through int16 keeps the
    // sign bits that put16 then splits into bytes.
    for (double s : samples)
        put16(out, std::uint16_t(std::int16_t(std::lround(s / peak * 0.7 * 32767))));
    return bool(out);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makewaves DIRECTORY\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const std::vector<double> bell = {0.6, 0.25, 0.1, 0.05};
    const std::vector<double> brass = {0.5, 0.3, 0.15, 0.08, 0.04};
    const std::vector<double> pure = {1.0};

    // Every sound is rendered while this array is built, before the first file is opened.
    struct Sound
    {
        const char *name;
        std::vector<double> samples;
    } sounds[] = {
        {"CHIMES.WAV", render({{0.0, 0.9, 1318.5, 4, 0.35},
                               {0.25, 0.9, 1046.5, 4, 0.35},
                               {0.5, 1.0, 784.0, 3.5, 0.35}},
                              1.5, bell)},
        {"TADA.WAV", render({{0.0, 0.12, 523.3, 0, 0.2},
                             {0.0, 0.12, 659.3, 0, 0.2},
                             {0.16, 1.0, 523.3, 2, 0.22},
                             {0.16, 1.0, 659.3, 2, 0.22},
                             {0.16, 1.0, 784.0, 2, 0.22},
                             {0.16, 1.0, 1046.5, 2, 0.15}},
                            1.2, brass)},
        {"DING.WAV", render({{0.0, 0.7, 880.0, 6, 0.8}}, 0.7, pure)},
        {"CHORD.WAV", render({{0.0, 0.8, 392.0, 1.5, 0.25},
                              {0.0, 0.8, 493.9, 1.5, 0.25},
                              {0.0, 0.8, 587.3, 1.5, 0.25}},
                             0.8, bell)},
    };
    for (const Sound &sound : sounds) {
        if (!writeWave(dir + sound.name, sound.samples)) {
            std::fprintf(stderr, "makewaves: cannot write %s%s\n", dir.c_str(), sound.name);
            return 1;
        }
    }
    return 0;
}
