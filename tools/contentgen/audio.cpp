// Sounds and music, synthesised here: every sound effect is a few
// enveloped tones or filtered noise; the three pieces of music are rendered
// from small scores, and the map's score is also written as a standard MIDI
// file ("Level_bg.mid"). Audio is written as WAV into a work folder and
// encoded to mp3 by lame.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// Mixes every sound into a mono float buffer at 44100 samples a second. The generators add to what
// is already there and lengthen the buffer when needed, so layers can be laid in any order.
// Effects call the generators directly and then pass through room(); music goes from compose() to
// render(), which folds it into an exact loop. write_sounds() scales each result, writes it as WAV
// and queues it, and encode_all() runs the encoder over the queue at the end. Noise is seeded per
// call.
constexpr int kRate = 44100;
using Buffer = std::vector<float>;

// Note 69 is 440 Hz and twelve steps double the frequency, so 81 gives 880.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Grows the buffer with silence and never shortens it, so a short layer added late cannot cut off
// a longer one.
void ensure(Buffer& b, size_t n) {
  if (b.size() < n) b.resize(n, 0.f);
}

enum class Wave { Sine, Triangle, Soft };  // Soft: sine with a little of the octave and fifth

double wave(Wave w, double phase) {
  switch (w) {
    case Wave::Sine: return std::sin(phase);
    // The arcsine of a sine runs in straight lines between -pi/2 and pi/2; 2/pi scales that to
    // -1..1.
    case Wave::Triangle: return 2 / M_PI * std::asin(std::sin(phase));
    // The three weights add up to 1, which keeps the sum within -1..1. Three times the frequency
    // is an octave and a fifth up.
    case Wave::Soft: return 0.75 * std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
  }
  return 0;
}

// One tone: frequency glides from f0 to f1; a short attack, then an
// exponential decay with time constant `decay` (seconds), cut at `dur`.
void tone(Buffer& b, double start, double dur, double f0, double f1, double amp, Wave w = Wave::Soft,
          double attack = 0.005, double decay = 0.2) {
  size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
  ensure(b, s0 + n);
  // Phase is summed sample by sample because the frequency moves; computing it as frequency times
  // time would bend the glide.
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, k = double(i) / n;
    // Glides by equal ratios, as pitch is heard: from 520 to 1040 Hz the halfway point is about
    // 735, not 780. Both ends must be above zero.
    double f = f0 * std::pow(f1 / f0, k);
    phase += 2 * M_PI * f / kRate;
    // The decay already runs during the attack, so the peak lies a little under amp: with 0.005
    // and 0.2 seconds it is about 0.975 of it.
    double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    // Ramps down over the last 10 ms, which is 441 samples.
    double tail = std::min(1.0, (n - i) / (0.01 * kRate));  // no click at the cut
    b[s0 + i] += static_cast<float>(amp * env * tail * wave(w, phase));
  }
}

// A bell: a few inharmonic partials decaying at different rates.
void bell(Buffer& b, double start, double f, double amp, double dur = 0.8) {
  // Higher partials start quieter and die sooner: for the default 0.8 seconds the time constants
  // are 0.4, 0.27, 0.2 and 0.16.
  const double ratio[4] = {1, 2.0, 3.01, 4.2}, gain[4] = {1, 0.45, 0.25, 0.12};
  for (int i = 0; i < 4; ++i)
    tone(b, start, dur, f * ratio[i], f * ratio[i], amp * gain[i], Wave::Sine, 0.002, dur / (2 + i));
}

// Filtered noise: a one-pole low-pass whose corner glides from c0 to c1 Hz,
// optionally high-passed (the difference of two low-passes).
void noise(Buffer& b, double start, double dur, double c0, double c1, double amp, double attack, double decay,
           uint64_t seed, double high = 0) {
  size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
  ensure(b, s0 + n);
  // The generator is local to the call, so a sound does not depend on which sounds were made
  // before it.
  Random rnd(seed);
  double lp = 0, lp2 = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, k = double(i) / n;
    double c = c0 * std::pow(c1 / c0, k);
    // The share of the distance to the input that the filter moves in one sample: about 0.13 for a
    // 1000 Hz corner. A higher corner follows the input faster and sounds brighter.
    double a = 1 - std::exp(-2 * M_PI * c / kRate);
    double x = rnd.range(-1, 1);
    lp += a * (x - lp);
    double y = lp;
    if (high > 0) {
      double a2 = 1 - std::exp(-2 * M_PI * high / kRate);
      // This second filter trails the first. Subtracting it takes away what lies below `high` and
      // leaves a band between the two corners.
      lp2 += a2 * (lp - lp2);
      y = lp - lp2;
    }
    double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    double tail = std::min(1.0, (n - i) / (0.01 * kRate));
    // Low-passing weakens the noise, and the factor 2.5 raises it again; normalise() sets the
    // final peak later.
    b[s0 + i] += static_cast<float>(amp * env * tail * y * 2.5);
  }
}

// A soft room: two feedback echoes mixed in quietly.
void room(Buffer& b, double mix = 0.18) {
  // Delays of 47 and 89 ms, or 2072 and 3924 samples.
  const size_t d1 = kRate * 0.047, d2 = kRate * 0.089;
  // A quarter second of silence is added for the echoes to ring in. This makes the buffer longer,
  // so it would spoil the length of a music loop.
  ensure(b, b.size() + kRate / 4);
  Buffer out = b;
  // Reads back samples that already carry echoes, so each echo is echoed in turn. With the default
  // mix at most 0.18 of the level is fed back, so the echoes die away.
  for (size_t i = 0; i < out.size(); ++i) {
    float e = 0;
    if (i >= d1) e += 0.6f * out[i - d1];
    if (i >= d2) e += 0.4f * out[i - d2];
    out[i] += static_cast<float>(mix) * e;
  }
  b.swap(out);
}

void normalise(Buffer& b, double peak) {
  float m = 0;
  for (float x : b) m = std::max(m, std::fabs(x));
  // Scales up as well as down: a loudest sample of 2 with peak 0.5 multiplies everything by 0.25.
  // A silent buffer is left as it is, which avoids dividing by zero.
  if (m > 0)
    for (float& x : b) x = static_cast<float>(x * peak / m);
}

std::string wav_bytes(const Buffer& b) {
  std::string s;
  // WAV numbers are little-endian. Shifting the bytes out one at a time gives the same file on any
  // host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 255);
  };
  auto u16 = [&](uint16_t v) {
    s += static_cast<char>(v & 255);
    s += static_cast<char>(v >> 8);
  };
  uint32_t data = static_cast<uint32_t>(b.size() * 2);
  s += "RIFF";
  // The 36 is what follows this field before the samples: 4 for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header.
  u32(36 + data);
  s += "WAVEfmt ";
  u32(16);
  // Format 1 is plain PCM, then one channel. The fields after the rate follow from 2 bytes a
  // sample: 88200 bytes a second, 2 bytes a frame, 16 bits.
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  s += "data";
  u32(data);
  for (float x : b) {
    // Clamped first, since a sample beyond 1 would wrap round in 16 bits and crackle. The result
    // lies in -32767..32767.
    int v = static_cast<int>(std::lround(std::max(-1.f, std::min(1.f, x)) * 32767));
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return s;
}

// ---------------------------------------------------------------- scores
struct Note {
  // Both in beats, counted from the start of the loop; render() and midi_bytes() each convert them
  // to their own unit.
  double beat, length;
  int pitch;     // MIDI note number; for drums the GM drum key
  int velocity;  // 1..127
  int voice;     // 0 melody, 1 bass, 2 chords, 3 drums
};

struct Score {
  double bpm;
  int beats;  // length of the loop
  std::vector<Note> notes;
};

// Writes chords (one per bar, four beats), a bass on beats 1 and 3 and a
// melody given as (pitch, beats) pairs, pitch 0 a rest.
Score compose(double bpm, const std::vector<std::vector<int>>& chords,
              const std::vector<std::pair<int, double>>& melody, bool drums) {
  Score s{bpm, static_cast<int>(chords.size()) * 4, {}};
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    double b0 = bar * 4.0;
    // The first number is the bass root and the rest are the pad, so a bar needs at least one
    // entry. {60, 60, 64, 67} plays 60, 64 and 67 over a bass of 48 and then 55. Keeping the root
    // apart lets the pad be inverted.
    const auto& ch = chords[bar];
    for (size_t i = 1; i < ch.size(); ++i) s.notes.push_back({b0, 3.8, ch[i], 42, 2});
    s.notes.push_back({b0, 1.8, ch[0] - 12, 80, 1});
    s.notes.push_back({b0 + 2, 1.8, ch[0] - 12 + 7, 70, 1});  // the fifth
    // Eight half-beat steps: the kick falls on steps 0 and 4, beats 1 and 3, and the hat on the
    // other six, softer on the odd steps.
    if (drums)
      for (int k = 0; k < 8; ++k) s.notes.push_back({b0 + k * 0.5, 0.25, k % 4 == 0 ? 36 : 42, k % 2 ? 28 : 44, 3});
  }
  double beat = 0;
  for (auto [p, len] : melody) {
    // A rest only moves the position on. Notes sound for 0.9 of their length, which leaves a gap
    // so that repeated pitches are heard apart.
    if (p > 0) s.notes.push_back({beat, len * 0.9, p, 96, 0});
    beat += len;
  }
  return s;
}

Buffer render(const Score& s) {
  Buffer b;
  double spb = 60.0 / s.bpm;
  for (const Note& n : s.notes) {
    double t = n.beat * spb, d = n.length * spb, v = n.velocity / 127.0;
    switch (n.voice) {
      case 0:  // marimba-like lead
        // Rings 0.3 seconds past the written length. The short tone two octaves above adds the
        // knock of the mallet.
        tone(b, t, d + 0.3, midi_hz(n.pitch), midi_hz(n.pitch), 0.30 * v, Wave::Soft, 0.004, 0.35);
        tone(b, t, 0.08, midi_hz(n.pitch) * 4, midi_hz(n.pitch) * 4, 0.04 * v, Wave::Sine, 0.001, 0.03);
        break;
      case 1:  // round bass
        tone(b, t, d, midi_hz(n.pitch), midi_hz(n.pitch), 0.32 * v, Wave::Triangle, 0.01, 0.6);
        break;
      case 2:  // soft pad
        // A slow quarter-second attack and a decay of 3 seconds keep the chord behind the melody.
        tone(b, t, d, midi_hz(n.pitch), midi_hz(n.pitch), 0.10 * v, Wave::Sine, 0.25, 3.0);
        break;
      default:  // brushed kick and hat
        // Key 36 is the kick, a falling sine; any other key becomes the hat. The hat's noise seed
        // comes from its beat, so strokes differ from each other but not from run to run.
        if (n.pitch == 36)
          tone(b, t, 0.2, 110, 45, 0.35 * v, Wave::Sine, 0.002, 0.08);
        else
          noise(b, t, 0.08, 9000, 7000, 0.10 * v, 0.001, 0.025, static_cast<uint64_t>(n.beat * 8 + 3), 4000);
        break;
    }
  }
  // Fold the tail of the last notes back to the start so the loop is seamless.
  size_t loop = static_cast<size_t>(s.beats * spb * kRate);
  ensure(b, loop);
  // At 96 beats a minute, 32 beats are 20 seconds or 882000 samples, so sample 882100 is added to
  // sample 100. The tail has to be shorter than one loop, since what folds past the end is cut
  // below.
  for (size_t i = loop; i < b.size(); ++i) b[i - loop] += b[i];
  b.resize(loop);
  return b;
}

// MIDI: format 1, one track per voice, 480 ticks a beat, one pass of the loop.
std::string midi_bytes(const Score& s) {
  const int tpq = 480;
  // MIDI files are big-endian, unlike the WAV written above.
  auto be32 = [](std::string& o, uint32_t v) {
    for (int i = 3; i >= 0; --i) o += static_cast<char>((v >> (8 * i)) & 255);
  };
  auto be16 = [](std::string& o, uint16_t v) {
    o += static_cast<char>(v >> 8);
    o += static_cast<char>(v & 255);
  };
  // Writes seven bits a byte, highest group first, with the top bit set on each byte but the last:
  // 480 becomes 0x83 0x60. Groups are gathered from the low end and then written backwards; five
  // are enough for 32 bits.
  auto vlq = [](std::string& o, uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7f);
    while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7f));
    while (n) o += buf[--n];
  };
  const int programs[3] = {12, 32, 89};  // marimba, acoustic bass, warm pad
  std::string file = "MThd";
  be32(file, 6);
  be16(file, 1);
  // The tempo track and one for each of the four voices; the count must match the chunks written
  // below.
  be16(file, 5);
  be16(file, tpq);
  // tempo track
  {
    std::string t;
    // Microseconds a beat: 120 beats a minute give 500000 and 96 give 625000. The event has room
    // for three bytes.
    uint32_t us = static_cast<uint32_t>(60000000 / s.bpm);
    // The length is passed because the text starts with a zero byte, where a plain C string would
    // end.
    t += std::string("\x00\xff\x51\x03", 4);
    t += static_cast<char>((us >> 16) & 255);
    t += static_cast<char>((us >> 8) & 255);
    t += static_cast<char>(us & 255);
    // Four-four time, 24 MIDI clocks to a metronome click and eight 32nd notes to a quarter.
    t += std::string("\x00\xff\x58\x04\x04\x02\x18\x08", 8);
    // The end mark waits until the loop is over, so this track lasts as long as the voices'
    // tracks.
    vlq(t, static_cast<uint32_t>(s.beats * tpq));
    t += std::string("\xff\x2f\x00", 3);
    file += "MTrk";
    be32(file, static_cast<uint32_t>(t.size()));
    file += t;
  }
  for (int voice = 0; voice < 4; ++voice) {
    // Channel index 9 is the drum channel in General MIDI, so the drums need no program change.
    int ch = voice == 3 ? 9 : voice;
    struct Ev {
      uint32_t tick;
      int order;  // note-offs before note-ons at the same tick
      int status, a, b;
    };
    std::vector<Ev> evs;
    for (const Note& n : s.notes) {
      if (n.voice != voice) continue;
      uint32_t on = static_cast<uint32_t>(std::lround(n.beat * tpq));
      uint32_t off = static_cast<uint32_t>(std::lround((n.beat + n.length) * tpq));
      // A note may not sound past the loop's end, because the track's closing delta is counted
      // from the last event.
      off = std::min(off, static_cast<uint32_t>(s.beats * tpq));
      evs.push_back({on, 1, 0x90 | ch, n.pitch, n.velocity});
      evs.push_back({off, 0, 0x80 | ch, n.pitch, 0});
    }
    // Were a note-on put before the note-off of the same pitch at the same tick, the note-off
    // would silence the new note at once.
    std::stable_sort(evs.begin(), evs.end(),
                     [](const Ev& x, const Ev& y) { return x.tick != y.tick ? x.tick < y.tick : x.order < y.order; });
    std::string t;
    if (voice < 3) {
      t += '\0';
      t += static_cast<char>(0xc0 | ch);
      t += static_cast<char>(programs[voice]);
    }
    uint32_t last = 0;
    for (const Ev& e : evs) {
      // Times are stored as the distance from the event before. The subtraction is unsigned and
      // relies on the sorting above.
      vlq(t, e.tick - last);
      last = e.tick;
      t += static_cast<char>(e.status);
      t += static_cast<char>(e.a);
      t += static_cast<char>(e.b);
    }
    // A voice without notes still gets a full-length track: the map has no drums, so that track is
    // one delta of 32 x 480 = 15360 ticks and the end mark.
    vlq(t, static_cast<uint32_t>(s.beats * tpq) - last);
    t += std::string("\xff\x2f\x00", 3);
    file += "MTrk";
    be32(file, static_cast<uint32_t>(t.size()));
    file += t;
  }
  return file;
}

// The map's tune: unhurried, F major.
Score map_score() {
  std::vector<std::vector<int>> chords = {{65, 65, 69, 72}, {62, 62, 65, 69}, {70, 70, 74, 77}, {72, 67, 72, 76},
                                          {65, 65, 69, 72}, {62, 62, 65, 69}, {70, 70, 74, 77}, {72, 64, 67, 72}};
  // The lengths add up to 32 beats, the same as the eight chords; at 96 beats a minute that is 20
  // seconds.
  std::vector<std::pair<int, double>> mel = {
      {72, 1},   {74, 0.5}, {76, 0.5}, {77, 1},   {76, 1}, {74, 1.5}, {72, 0.5}, {69, 1},   {0, 1},  {70, 1}, {74, 1},
      {77, 1},   {76, 1},   {76, 1.5}, {74, 0.5}, {72, 2}, {72, 1},   {74, 0.5}, {76, 0.5}, {77, 1}, {79, 1}, {81, 1.5},
      {79, 0.5}, {77, 1},   {74, 1},   {74, 1},   {77, 1}, {76, 1},   {74, 1},   {72, 3},   {0, 1}};
  return compose(96, chords, mel, false);
}

// The play screen's tune: bouncy, C major, with a light beat.
Score game_score() {
  // Sixteen bars or 64 beats, about 34 seconds at this tempo. In {67, 62, 67, 71} the pad starts
  // below its root, while the bass still takes 67 down an octave.
  std::vector<std::vector<int>> chords = {{60, 60, 64, 67}, {57, 57, 60, 64}, {65, 65, 69, 72}, {67, 62, 67, 71},
                                          {60, 60, 64, 67}, {57, 57, 60, 64}, {65, 65, 69, 72}, {67, 65, 67, 71},
                                          {65, 65, 69, 72}, {64, 64, 67, 71}, {62, 62, 65, 69}, {67, 62, 67, 71},
                                          {60, 60, 64, 67}, {57, 57, 60, 64}, {62, 65, 69, 74}, {67, 65, 67, 71}};
  std::vector<std::pair<int, double>> mel = {
      {76, 0.5}, {79, 0.5}, {84, 1},   {83, 0.5}, {81, 0.5}, {79, 1},   {76, 0.5}, {74, 0.5}, {72, 1},   {76, 1},
      {0, 1},    {77, 0.5}, {76, 0.5}, {74, 1},   {72, 0.5}, {74, 0.5}, {76, 1},   {74, 1},   {71, 1},   {67, 1},
      {76, 0.5}, {79, 0.5}, {84, 1},   {83, 0.5}, {81, 0.5}, {79, 1},   {76, 0.5}, {74, 0.5}, {72, 1},   {76, 1},
      {0, 1},    {77, 0.5}, {79, 0.5}, {81, 1},   {79, 0.5}, {77, 0.5}, {76, 1},   {74, 1},   {72, 2},   {72, 0.5},
      {74, 0.5}, {77, 1},   {76, 1},   {74, 1},   {71, 1},   {72, 1},   {76, 1},   {74, 2},   {74, 0.5}, {76, 0.5},
      {77, 1},   {79, 1},   {81, 1},   {79, 2},   {0, 2},    {76, 0.5}, {79, 0.5}, {84, 1},   {83, 0.5}, {81, 0.5},
      {79, 1},   {77, 1},   {76, 1},   {74, 1},   {72, 1},   {71, 1},   {74, 1},   {79, 2},   {0, 2}};
  return compose(112, chords, mel, true);
}

// The win tune: bright fanfare, G major.
Score win_score() {
  std::vector<std::vector<int>> chords = {{67, 67, 71, 74}, {72, 72, 76, 79}, {62, 66, 69, 74}, {67, 67, 71, 74}};
  std::vector<std::pair<int, double>> mel = {{79, 0.5}, {83, 0.5}, {86, 1},   {83, 0.5}, {86, 0.5}, {91, 1},
                                             {88, 1},   {86, 0.5}, {84, 0.5}, {83, 1},   {81, 1},   {81, 0.5},
                                             {83, 0.5}, {86, 1},   {81, 1},   {79, 3},   {0, 1}};
  return compose(120, chords, mel, true);
}

// ---------------------------------------------------------------- effects
struct Effect {
  // Becomes the base name of both the WAV and the mp3, so two effects with the same name would
  // overwrite each other.
  const char* name;
  void (*make)(Buffer&);
};

// Each note lasts three time constants and so fades to about 5% before its cut. With a step of
// 0.06 and a decay of 0.12 two notes overlap and end at 0.42 seconds.
void arpeggio(Buffer& b, std::initializer_list<int> notes, double step, double amp, double decay = 0.25) {
  double t = 0;
  for (int n : notes) {
    tone(b, t, decay * 3, midi_hz(n), midi_hz(n), amp, Wave::Soft, 0.003, decay);
    t += step;
  }
}

// Each maker gets an empty buffer and leaves scaling to write_sounds(), so amplitudes matter only
// relative to each other within one effect. The noise seeds, 1 to 23, are all different.
const Effect kEffects[] = {
    {"Btn_click", [](Buffer& b) { tone(b, 0, 0.06, 1400, 1100, 0.5, Wave::Sine, 0.001, 0.015); }},
    {"Swap",
     [](Buffer& b) {
       noise(b, 0, 0.22, 600, 3500, 0.4, 0.06, 0.08, 1);
       tone(b, 0, 0.2, 420, 640, 0.18, Wave::Sine, 0.02, 0.08);
     }},
    {"Matchsuc",
     [](Buffer& b) {
       arpeggio(b, {72, 76}, 0.06, 0.35, 0.12);
     }},
    {"MatchLevel5",
     [](Buffer& b) {
       arpeggio(b, {72, 76, 79, 84}, 0.06, 0.35, 0.18);
     }},
    {"PepperLevelAdd",
     [](Buffer& b) {
       tone(b, 0, 0.16, 520, 1040, 0.4, Wave::Soft, 0.003, 0.06);
       tone(b, 0.02, 0.12, 1560, 1560, 0.06, Wave::Sine, 0.001, 0.03);
     }},
    {"PepperBomb",
     [](Buffer& b) {
       tone(b, 0, 0.45, 160, 42, 0.7, Wave::Sine, 0.002, 0.15);
       noise(b, 0, 0.5, 2500, 300, 0.45, 0.002, 0.12, 2);
     }},
    {"10Bomb_1",
     [](Buffer& b) {
       // The four of this family share the same thump and vary the noise seed; the bell on top
       // climbs 72, 76, 79, 84.
       tone(b, 0, 0.4, 150, 50, 0.6, Wave::Sine, 0.002, 0.12);
       noise(b, 0, 0.4, 2000, 300, 0.3, 0.002, 0.1, 3);
       bell(b, 0.02, midi_hz(72), 0.25, 0.5);
     }},
    {"10Bomb_2",
     [](Buffer& b) {
       tone(b, 0, 0.4, 150, 50, 0.6, Wave::Sine, 0.002, 0.12);
       noise(b, 0, 0.4, 2000, 300, 0.3, 0.002, 0.1, 4);
       bell(b, 0.02, midi_hz(76), 0.25, 0.5);
     }},
    {"10Bomb_3",
     [](Buffer& b) {
       tone(b, 0, 0.4, 150, 50, 0.6, Wave::Sine, 0.002, 0.12);
       noise(b, 0, 0.4, 2000, 300, 0.3, 0.002, 0.1, 5);
       bell(b, 0.02, midi_hz(79), 0.25, 0.5);
     }},
    {"10Bomb_4",
     [](Buffer& b) {
       tone(b, 0, 0.4, 150, 50, 0.6, Wave::Sine, 0.002, 0.12);
       noise(b, 0, 0.4, 2000, 300, 0.3, 0.002, 0.1, 6);
       bell(b, 0.02, midi_hz(84), 0.3, 0.6);
     }},
    {"PowerWff",
     [](Buffer& b) {
       tone(b, 0, 0.35, 300, 1500, 0.3, Wave::Triangle, 0.01, 0.15);
       noise(b, 0, 0.35, 1500, 6000, 0.25, 0.02, 0.12, 7, 800);
     }},
    {"get_good",
     [](Buffer& b) {
       arpeggio(b, {72, 79}, 0.1, 0.35, 0.25);
     }},
    {"get_excellent",
     [](Buffer& b) {
       arpeggio(b, {72, 76, 79}, 0.09, 0.35, 0.25);
     }},
    {"get_amazing",
     [](Buffer& b) {
       arpeggio(b, {72, 76, 79, 84}, 0.08, 0.35, 0.3);
       bell(b, 0.32, midi_hz(88), 0.2);
     }},
    {"iceBroken",
     [](Buffer& b) {
       noise(b, 0, 0.3, 9000, 5000, 0.35, 0.001, 0.06, 8, 3000);
       bell(b, 0, 2200, 0.12, 0.3);
       bell(b, 0.04, 3100, 0.08, 0.25);
     }},
    {"StoneBroken_True",
     [](Buffer& b) {
       noise(b, 0, 0.35, 1800, 400, 0.5, 0.001, 0.08, 9);
       noise(b, 0.05, 0.25, 1200, 300, 0.3, 0.001, 0.05, 10);
       tone(b, 0, 0.2, 120, 60, 0.35, Wave::Sine, 0.002, 0.06);
     }},
    {"StoneBroken",
     [](Buffer& b) {
       tone(b, 0, 0.25, 180, 70, 0.5, Wave::Sine, 0.001, 0.06);
       noise(b, 0, 0.2, 3000, 600, 0.4, 0.001, 0.04, 11);
     }},
    {"ShackleBroken",
     [](Buffer& b) {
       // Three bells 50 ms apart at 1800, 2220 and 2640 Hz.
       for (int i = 0; i < 3; ++i) bell(b, i * 0.05, 1800 + i * 420, 0.15, 0.25);
       noise(b, 0, 0.15, 8000, 4000, 0.2, 0.001, 0.03, 12, 2500);
     }},
    {"CollectTarget", [](Buffer& b) { bell(b, 0, midi_hz(84), 0.35, 0.5); }},
    {"FormTarget",
     [](Buffer& b) {
       bell(b, 0, midi_hz(79), 0.3, 0.4);
       bell(b, 0.12, midi_hz(86), 0.3, 0.5);
     }},
    {"eat",
     [](Buffer& b) {
       // Seeds 13, 14 and 15 keep the three bites from being copies of one another.
       for (int i = 0; i < 3; ++i) noise(b, i * 0.11, 0.08, 1500, 700, 0.45, 0.004, 0.025, 13 + i);
     }},
    {"StealPepper",
     [](Buffer& b) {
       tone(b, 0, 0.4, 900, 300, 0.35, Wave::Soft, 0.005, 0.2);
       noise(b, 0, 0.3, 4000, 1000, 0.15, 0.02, 0.1, 16, 1000);
     }},
    {"witch_dizziness",
     [](Buffer& b) {
       size_t n = kRate * 0.7;
       ensure(b, n);
       double ph = 0;
       for (size_t i = 0; i < n; ++i) {
         double t = double(i) / kRate;
         // Written out because tone() can only glide one way: the pitch sinks by 250 Hz a second
         // and wobbles 60 Hz either side nine times a second.
         double f = 600 - 250 * t + 60 * std::sin(2 * M_PI * 9 * t);
         ph += 2 * M_PI * f / kRate;
         b[i] += static_cast<float>(0.35 * std::exp(-t / 0.35) * std::min(1.0, t / 0.01) * wave(Wave::Soft, ph));
       }
     }},
    {"PropCollect",
     [](Buffer& b) {
       tone(b, 0, 0.12, 300, 900, 0.35, Wave::Sine, 0.002, 0.05);
       for (int i = 0; i < 5; ++i)
         tone(b, 0.1 + i * 0.05, 0.08, 700 + i * 150, 900 + i * 150, 0.15, Wave::Sine, 0.002, 0.03);
     }},
    {"PorpMagicWand",
     [](Buffer& b) {
       arpeggio(b, {84, 88, 91, 96, 100}, 0.045, 0.22, 0.15);
       noise(b, 0, 0.35, 10000, 8000, 0.08, 0.05, 0.15, 17, 5000);
     }},
    {"bomb",
     [](Buffer& b) {
       tone(b, 0, 0.6, 120, 35, 0.7, Wave::Sine, 0.002, 0.2);
       noise(b, 0, 0.6, 3000, 200, 0.5, 0.002, 0.15, 18);
     }},
    {"switch",
     [](Buffer& b) {
       // Each sweep lasts 0.12 seconds but the next starts after 0.08, so they overlap; the
       // corners rise from 800-2500 Hz to 2300-4000 Hz.
       for (int i = 0; i < 4; ++i) noise(b, i * 0.08, 0.12, 800 + i * 500, 2500 + i * 500, 0.3, 0.02, 0.04, 19 + i);
     }},
    {"toubaoshi", [](Buffer& b) { tone(b, 0, 0.12, 380, 240, 0.35, Wave::Sine, 0.002, 0.04); }},
    {"MoveWinAction1",
     [](Buffer& b) {
       tone(b, 0, 0.25, 500, 1500, 0.3, Wave::Triangle, 0.005, 0.1);
       bell(b, 0.12, 1760, 0.15, 0.3);
     }},
    {"event_level_fail",
     [](Buffer& b) {
       arpeggio(b, {67, 65, 62, 59}, 0.16, 0.3, 0.3);
     }},
    {"LevelComplete",
     [](Buffer& b) {
       arpeggio(b, {67, 72, 76, 79}, 0.1, 0.3, 0.3);
       for (int n : {72, 76, 79, 84}) tone(b, 0.42, 1.0, midi_hz(n), midi_hz(n), 0.12, Wave::Soft, 0.01, 0.5);
     }},
    {"YouAreSoCool",
     [](Buffer& b) {
       arpeggio(b, {76, 79, 84, 79, 84, 88}, 0.08, 0.28, 0.2);
       bell(b, 0.5, midi_hz(91), 0.2, 0.6);
     }},
    {"Victory",
     [](Buffer& b) {
       arpeggio(b, {60, 64, 67, 72, 67, 72, 76}, 0.11, 0.28, 0.25);
       // The held chord enters at 0.8 seconds, after the last arpeggio note has started at 0.66.
       for (int n : {60, 64, 67, 72, 76}) tone(b, 0.8, 1.4, midi_hz(n), midi_hz(n), 0.1, Wave::Soft, 0.02, 0.7);
     }},
    {"fail",
     [](Buffer& b) {
       // Each glide begins at the time and pitch where the one before ends, which makes a single
       // falling line from 62 to 57.
       tone(b, 0, 0.35, midi_hz(62), midi_hz(61), 0.3, Wave::Triangle, 0.01, 0.3);
       tone(b, 0.35, 0.35, midi_hz(61), midi_hz(60), 0.3, Wave::Triangle, 0.01, 0.3);
       tone(b, 0.7, 0.8, midi_hz(60), midi_hz(57), 0.3, Wave::Triangle, 0.01, 0.5);
     }},
    {"interface",
     [](Buffer& b) {
       for (int n : {72, 76, 79}) tone(b, 0, 0.7, midi_hz(n), midi_hz(n), 0.12, Wave::Sine, 0.12, 0.4);
       bell(b, 0.15, midi_hz(84), 0.15, 0.5);
     }},
    {"AddGold",
     [](Buffer& b) {
       bell(b, 0, midi_hz(88), 0.28, 0.3);
       bell(b, 0.08, midi_hz(93), 0.28, 0.4);
     }},
    {"five_erase",
     [](Buffer& b) {
       arpeggio(b, {72, 76, 79, 84, 88}, 0.05, 0.25, 0.15);
       noise(b, 0, 0.4, 6000, 2000, 0.12, 0.01, 0.15, 23, 1500);
     }},
};

bool newer(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // If either file cannot be read the answer is false, so a missing mp3 gets encoded. Equal times
  // count as newer.
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec ||
         (sa.st_mtim.tv_sec == sb.st_mtim.tv_sec && sa.st_mtim.tv_nsec >= sb.st_mtim.tv_nsec);
}

// Encodes WAV files to mp3 with lame, a few at a time.
bool encode_all(const std::string& lame, const std::vector<std::pair<std::string, std::string>>& jobs,
                const std::vector<int>& bitrates) {
  const size_t parallel = 4;
  std::vector<pid_t> running;
  bool ok = true;
  // Blocks until one child ends. An exit code other than 0, or death by a signal, marks the whole
  // run as failed, while the remaining jobs still go ahead.
  auto reap = [&] {
    int status = 0;
    pid_t pid = wait(&status);
    if (pid > 0) {
      running.erase(std::remove(running.begin(), running.end(), pid), running.end());
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
  };
  for (size_t i = 0; i < jobs.size(); ++i) {
    const auto& [wav, mp3] = jobs[i];
    if (newer(mp3, wav)) continue;  // already encoded from these samples
    if (!make_dirs(mp3)) return false;
    while (running.size() >= parallel) reap();
    // Taken by the same index as the job, so the two lists must be filled together. The text is
    // built before the fork, which leaves the child nothing to do but start lame.
    std::string rate = std::to_string(bitrates[i]);
    pid_t pid = fork();
    if (pid == 0) {
      execlp(lame.c_str(), lame.c_str(), "--quiet", "--noreplaygain", "-m", "m", "-b", rate.c_str(), wav.c_str(),
             mp3.c_str(), static_cast<char*>(nullptr));
      // Reached only if lame could not be started. _exit leaves the output buffers copied from the
      // parent unflushed, and reap() sees 127 as a failure.
      _exit(127);
    }
    if (pid < 0) return false;
    running.push_back(pid);
  }
  while (!running.empty()) reap();
  if (!ok) std::fprintf(stderr, "contentgen: lame failed on some sound\n");
  return ok;
}

}  // namespace

bool write_sounds(const std::string& root, const std::string& work, const std::string& lame) {
  std::vector<std::pair<std::string, std::string>> jobs;
  std::vector<int> bitrates;
  bool ok = true;
  // Takes the buffer by value, so scaling works on its own copy. Jobs and bitrates grow together
  // here, which keeps their indexes matched.
  auto add = [&](const std::string& name, Buffer b, double peak, int kbps) {
    normalise(b, peak);
    std::string wav = work + "/" + name + ".wav";
    // The write stands before the &&, so later files are still written after one has failed.
    ok = write_file(wav, wav_bytes(b)) && ok;
    jobs.push_back({wav, root + "/sound/" + name + ".mp3"});
    bitrates.push_back(kbps);
  };
  for (const Effect& e : kEffects) {
    Buffer b;
    e.make(b);
    // Effects only: the extra quarter second would put a gap into music that has to loop.
    room(b);
    add(e.name, std::move(b), 0.5, 96);
  }
  // Kept in a variable because the mp3 and the MIDI file are both made from it and must hold the
  // same tune.
  Score map = map_score();
  add("Level_bg", render(map), 0.4, 96);
  add("Game_bg", render(game_score()), 0.4, 96);
  add("GameWin_Bg", render(win_score()), 0.4, 96);
  ok = write_file(root + "/sound/Level_bg.mid", midi_bytes(map)) && ok;
  // Encoding comes first in the expression so that it runs even when a write failed; the result is
  // true only if both went well.
  return encode_all(lame, jobs, bitrates) && ok;
}

}  // namespace gen
