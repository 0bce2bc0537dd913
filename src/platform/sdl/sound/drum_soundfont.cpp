#include "platform/sdl/sound/drum_soundfont.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "platform/sdl/sound/file_reader.h"

namespace trombix {
namespace {

constexpr int kRate = 44100;
constexpr std::uint16_t kPercussionBank = 128;
// SoundFont 2 generators that name an instrument and a sample, and a zone's range of keys.
constexpr std::uint16_t kInstrumentGen = 41;
constexpr std::uint16_t kSampleGen = 53;
constexpr std::uint16_t kKeyRangeGen = 43;
// The General MIDI drum channel, counted from 0.
constexpr int kDrumChannel = 9;
// Every sample is followed by 46 data points that belong to it (zeros by the format, though
// not in every soundfont); a few more on either side keep whatever a reader may touch.
constexpr std::uint32_t kTrailer = 46;
constexpr std::uint32_t kMargin = 8;

std::uint32_t get(const std::vector<char>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

void put(std::vector<char>& b, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void append_u32(std::vector<char>& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  put(b, b.size() - 4, v, 4);
}

void append_chunk(std::vector<char>& out, std::string_view id, const std::vector<char>& data) {
  out.insert(out.end(), id.begin(), id.end());
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0);
}

struct Chunk {
  std::string id;
  std::uint64_t at = 0;  // where its data starts in the file
  std::uint32_t size = 0;
};

// The chunks inside a RIFF list whose data lies at [from, to) of the file.
bool read_chunks(const FileReader& in, std::uint64_t from, std::uint64_t to, std::vector<Chunk>& out) {
  std::uint64_t at = from;
  while (at + 8 <= to) {
    char head[8];
    if (!in.read(at, 8, head)) return false;
    Chunk c;
    c.id.assign(head, 4);
    c.size = static_cast<std::uint32_t>(
        static_cast<unsigned char>(head[4]) | static_cast<unsigned char>(head[5]) << 8 |
        static_cast<unsigned char>(head[6]) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(head[7])) << 24);
    c.at = at + 8;
    if (c.at + c.size > to) return false;
    out.push_back(c);
    at = c.at + c.size + (c.size % 2);
  }
  return true;
}

bool read_bytes(const FileReader& in, std::uint64_t at, std::size_t n, std::vector<char>& out) {
  out.resize(n);
  return n == 0 || in.read(at, n, out.data());
}

// One table of the preset data: fixed-size records, the last a terminal one.
struct Table {
  std::vector<char> bytes;
  std::size_t record = 0;
  std::size_t count() const { return bytes.size() / record; }
  std::uint32_t field(std::size_t i, std::size_t offset, int n) const {
    return get(bytes, i * record + offset, n);
  }
};

// The records [from, to) of a table, bounds checked against its records before the terminal.
bool valid_range(const Table& t, std::uint32_t from, std::uint32_t to) {
  return from <= to && to < t.count();
}

// A sample's place in the sample data, in data points.
struct SampleSpan {
  std::uint32_t from = 0, to = 0;
};

}  // namespace

std::optional<DrumNeeds> drum_needs(std::span<const char> midi) {
  const auto byte = [&midi](std::size_t at) { return static_cast<std::uint8_t>(midi[at]); };
  const auto big_endian = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | byte(at + static_cast<std::size_t>(i));
    return v;
  };
  if (midi.size() < 14 || std::memcmp(midi.data(), "MThd", 4) != 0) return std::nullopt;
  DrumNeeds needs;
  std::size_t at = 8 + big_endian(4, 4);
  while (at + 8 <= midi.size()) {
    const std::size_t size = big_endian(at + 4, 4);
    const std::size_t begin = at + 8, end = begin + size;
    if (end > midi.size() || end < begin) return std::nullopt;
    const bool track = std::memcmp(midi.data() + at, "MTrk", 4) == 0;
    at = end;
    if (!track) continue;
    std::size_t i = begin;
    // A variable-length quantity; false when it runs past the track.
    const auto quantity = [&](std::uint32_t& v) {
      v = 0;
      for (int n = 0; n < 4; ++n) {
        if (i >= end) return false;
        const std::uint8_t b = byte(i++);
        v = (v << 7) | (b & 0x7F);
        if (b < 0x80) return true;
      }
      return false;
    };
    std::uint8_t running = 0;  // the last channel message's status; meta and system events end it
    while (i < end) {
      std::uint32_t length = 0;
      if (!quantity(length) || i >= end) return std::nullopt;  // the event's delta time
      const std::uint8_t status = byte(i) & 0x80 ? byte(i++) : running;
      if (status == 0xFF) {  // a meta event: its type, then its length
        running = 0;
        if (++i > end || !quantity(length) || length > end - i) return std::nullopt;
        i += length;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {  // system exclusive
        running = 0;
        if (!quantity(length) || length > end - i) return std::nullopt;
        i += length;
        continue;
      }
      // Data without a status, or a system message that has no place in a file.
      if (status < 0x80 || status >= 0xF0) return std::nullopt;
      running = status;
      const std::uint8_t kind = status & 0xF0;
      const std::size_t data = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
      if (data > end - i) return std::nullopt;
      if ((status & 0x0F) == kDrumChannel) {
        if (kind == 0x90 && byte(i + 1) > 0) needs.keys.insert(byte(i));
        if (kind == 0xC0) needs.kits.insert(byte(i));
      }
      i += data;
    }
  }
  return needs;
}

std::optional<std::vector<char>> percussion_soundfont(const std::string& path,
                                                      const std::optional<DrumNeeds>& needs) {
  const FileReader in(path);
  const std::optional<std::uint64_t> size = in.size();
  if (!size) return std::nullopt;
  const std::uint64_t file_size = *size;
  std::vector<char> head;
  if (file_size < 12 || !read_bytes(in, 0, 12, head)) return std::nullopt;
  if (std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "sfbk", 4) != 0)
    return std::nullopt;
  const std::uint64_t riff_end =
      std::min<std::uint64_t>(file_size, 8 + static_cast<std::uint64_t>(get(head, 4, 4)));
  std::vector<Chunk> top;
  if (!read_chunks(in, 12, riff_end, top)) return std::nullopt;
  std::map<std::string, Chunk> lists;
  for (const Chunk& c : top) {
    if (c.id != "LIST" || c.size < 4) continue;
    std::vector<char> type;
    if (!read_bytes(in, c.at, 4, type)) return std::nullopt;
    lists[std::string(type.begin(), type.end())] = c;
  }
  if (!lists.count("INFO") || !lists.count("sdta") || !lists.count("pdta")) return std::nullopt;

  std::vector<char> info;
  if (!read_bytes(in, lists["INFO"].at + 4, lists["INFO"].size - 4, info)) return std::nullopt;
  // Only SoundFont 2 proper: version 3 holds compressed samples, placed by byte.
  {
    std::vector<Chunk> info_chunks;
    if (!read_chunks(in, lists["INFO"].at + 4, lists["INFO"].at + lists["INFO"].size, info_chunks))
      return std::nullopt;
    const auto ifil =
        std::find_if(info_chunks.begin(), info_chunks.end(), [](const Chunk& c) { return c.id == "ifil"; });
    std::vector<char> version;
    if (ifil == info_chunks.end() || ifil->size < 4 || !read_bytes(in, ifil->at, 4, version) ||
        get(version, 0, 2) != 2)
      return std::nullopt;
  }

  std::vector<Chunk> sdta;
  if (!read_chunks(in, lists["sdta"].at + 4, lists["sdta"].at + lists["sdta"].size, sdta))
    return std::nullopt;
  const Chunk* smpl = nullptr;
  for (const Chunk& c : sdta) {
    if (c.id == "smpl") smpl = &c;
    // 24-bit sample data is taken whole, with the rest of the file.
    if (c.id == "sm24") return std::nullopt;
  }
  if (!smpl || smpl->size < 2) return std::nullopt;
  const std::uint32_t points = smpl->size / 2;

  std::vector<Chunk> pdta;
  if (!read_chunks(in, lists["pdta"].at + 4, lists["pdta"].at + lists["pdta"].size, pdta))
    return std::nullopt;
  const std::pair<const char*, std::size_t> kTables[] = {{"phdr", 38}, {"pbag", 4},  {"pmod", 10},
                                                         {"pgen", 4},  {"inst", 22}, {"ibag", 4},
                                                         {"imod", 10}, {"igen", 4},  {"shdr", 46}};
  std::map<std::string, Table> t;
  for (const auto& [id, record] : kTables) {
    // A named copy: a lambda may not capture a structured binding before C++20's clang 16.
    const char* const wanted = id;
    const auto c =
        std::find_if(pdta.begin(), pdta.end(), [wanted](const Chunk& x) { return x.id == wanted; });
    if (c == pdta.end() || c->size < record || c->size % record) return std::nullopt;
    Table& table = t[id];
    table.record = record;
    if (!read_bytes(in, c->at, c->size, table.bytes)) return std::nullopt;
  }
  const Table &phdr = t["phdr"], &pbag = t["pbag"], &pmod = t["pmod"], &pgen = t["pgen"];
  const Table &inst = t["inst"], &ibag = t["ibag"], &imod = t["imod"], &igen = t["igen"];
  const Table& shdr = t["shdr"];

  // What the kits use.
  std::vector<std::uint32_t> presets;
  for (std::uint32_t p = 0; p + 1 < phdr.count(); ++p) {
    if (phdr.field(p, 22, 2) == kPercussionBank &&
        (!needs || needs->kits.count(static_cast<int>(phdr.field(p, 20, 2)))))
      presets.push_back(p);
  }
  // A font without the kits asked for leaves it to FluidSynth what stands in for them: every
  // kit is kept, so that that sounds as from the whole file.
  if (presets.empty() && needs) return percussion_soundfont(path);
  if (presets.empty()) return std::nullopt;
  // Whether the zone b of a record whose zones start at first is kept: with needs, a zone that
  // names its instrument or sample (wanted_gen) for keys of which none is needed goes, and so
  // does one that names none unless it is the record's global zone, the first, whose settings
  // hold for every key. The caller has checked the zone's generators against their table.
  const auto kept_zone = [&needs](const Table& bags, const Table& gens, std::uint32_t b, std::uint32_t first,
                                  std::uint32_t wanted_gen) {
    if (!needs) return true;
    bool names = false, sounds = true;
    for (std::uint32_t g = bags.field(b, 0, 2); g < bags.field(b + 1, 0, 2); ++g) {
      if (gens.field(g, 0, 2) == wanted_gen) names = true;
      if (gens.field(g, 0, 2) != kKeyRangeGen) continue;
      const int low = static_cast<int>(gens.field(g, 2, 1)), high = static_cast<int>(gens.field(g, 3, 1));
      const auto key = needs->keys.lower_bound(low);
      sounds = key != needs->keys.end() && *key <= high;
    }
    return names ? sounds : b == first;
  };
  // A preset's zones name the instruments it plays, an instrument's zones the samples: the
  // same walk, one level down. The records' zones run from their bag index to the next
  // record's; each zone's generators and modulators from its bag to the next bag's. False on
  // any index outside its table.
  const auto walk = [&kept_zone](const Table& records, std::size_t bag_at, const Table& bags,
                                 const Table& gens, const Table& mods, std::uint32_t wanted_gen,
                                 const Table& targets, auto&& each, std::set<std::uint32_t>& found) {
    for (std::uint32_t r : each) {
      const std::uint32_t first = records.field(r, bag_at, 2), last = records.field(r + 1, bag_at, 2);
      if (!valid_range(bags, first, last)) return false;
      for (std::uint32_t b = first; b < last; ++b) {
        if (!valid_range(gens, bags.field(b, 0, 2), bags.field(b + 1, 0, 2)) ||
            !valid_range(mods, bags.field(b, 2, 2), bags.field(b + 1, 2, 2)))
          return false;
        if (!kept_zone(bags, gens, b, first, wanted_gen)) continue;
        for (std::uint32_t g = bags.field(b, 0, 2); g < bags.field(b + 1, 0, 2); ++g) {
          if (gens.field(g, 0, 2) != wanted_gen) continue;
          const std::uint32_t target = gens.field(g, 2, 2);
          if (target + 1 >= targets.count()) return false;
          found.insert(target);
        }
      }
    }
    return true;
  };
  std::set<std::uint32_t> instruments, samples;
  if (!walk(phdr, 24, pbag, pgen, pmod, kInstrumentGen, inst, presets, instruments) ||
      !walk(inst, 20, ibag, igen, imod, kSampleGen, shdr, instruments, samples))
    return std::nullopt;
  // The other half of a stereo pair comes along.
  for (std::uint32_t s : std::set<std::uint32_t>(samples)) {
    const std::uint32_t link = shdr.field(s, 42, 2);
    if ((shdr.field(s, 44, 2) & 0x000E) != 0 && (shdr.field(s, 44, 2) & 0x0001) == 0 &&
        link + 1 < shdr.count())
      samples.insert(link);
  }

  // The stretches of sample data they play from: the sample, its trailer and its loop where that
  // lies in the data, with a margin; overlapping stretches merged.
  std::vector<SampleSpan> spans;
  for (std::uint32_t s : samples) {
    const std::uint32_t start = shdr.field(s, 20, 4), end = shdr.field(s, 24, 4);
    if (start >= end || end > points) continue;  // unusable either way
    std::uint32_t to = std::min(points, end + kTrailer);
    for (std::uint32_t loop : {shdr.field(s, 28, 4), shdr.field(s, 32, 4)}) {
      if (loop >= start && loop <= points) to = std::max(to, loop);
    }
    spans.push_back({start >= kMargin ? start - kMargin : 0, std::min(points, to + kMargin)});
  }
  std::sort(spans.begin(), spans.end(),
            [](const SampleSpan& a, const SampleSpan& b) { return a.from < b.from; });
  std::vector<SampleSpan> merged;
  for (const SampleSpan& s : spans) {
    if (!merged.empty() && s.from <= merged.back().to) {
      merged.back().to = std::max(merged.back().to, s.to);
    } else {
      merged.push_back(s);
    }
  }
  // Where a point of the old data lies in the new: each stretch moves down as a whole.
  std::vector<std::uint32_t> base;
  std::uint32_t new_points = 0;
  for (const SampleSpan& s : merged) {
    base.push_back(new_points);
    new_points += s.to - s.from;
  }
  const auto moved = [&](std::uint32_t point, std::uint32_t anchor) -> std::uint32_t {
    // The stretch that holds the anchor (the sample's start) moves every point of the sample.
    auto it = std::upper_bound(merged.begin(), merged.end(), anchor,
                               [](std::uint32_t v, const SampleSpan& s) { return v < s.from; });
    const std::size_t k = static_cast<std::size_t>(it - merged.begin()) - 1;
    return point - merged[k].from + base[k];
  };

  // The new tables, with their indices renumbered.
  std::map<std::uint32_t, std::uint32_t> new_inst, new_sample;
  for (std::uint32_t i : instruments) new_inst.emplace(i, static_cast<std::uint32_t>(new_inst.size()));
  for (std::uint32_t s : samples) new_sample.emplace(s, static_cast<std::uint32_t>(new_sample.size()));
  std::map<std::string, std::vector<char>> out;
  const auto copy_record = [&](const Table& from, std::size_t i, std::vector<char>& to) {
    to.insert(to.end(), from.bytes.begin() + static_cast<std::ptrdiff_t>(i * from.record),
              from.bytes.begin() + static_cast<std::ptrdiff_t>((i + 1) * from.record));
    return to.size() - from.record;
  };
  // Zones (bags) of presets or instruments with their generators and modulators; gen_index is
  // the generator whose amount names an instrument or sample, renumbered through renumber.
  const auto copy_zones = [&](const Table& bag, const Table& gen, const Table& mod, std::uint32_t from,
                              std::uint32_t to, std::uint16_t gen_index,
                              const std::map<std::uint32_t, std::uint32_t>& renumber, const char* bag_id,
                              const char* gen_id, const char* mod_id) {
    for (std::uint32_t b = from; b < to; ++b) {
      if (!kept_zone(bag, gen, b, from, gen_index)) continue;
      const std::size_t at = copy_record(bag, b, out[bag_id]);
      put(out[bag_id], at, static_cast<std::uint32_t>(out[gen_id].size() / gen.record), 2);
      put(out[bag_id], at + 2, static_cast<std::uint32_t>(out[mod_id].size() / mod.record), 2);
      for (std::uint32_t g = bag.field(b, 0, 2); g < bag.field(b + 1, 0, 2); ++g) {
        const std::size_t gat = copy_record(gen, g, out[gen_id]);
        if (gen.field(g, 0, 2) == gen_index) put(out[gen_id], gat + 2, renumber.at(gen.field(g, 2, 2)), 2);
      }
      for (std::uint32_t m = bag.field(b, 2, 2); m < bag.field(b + 1, 2, 2); ++m)
        copy_record(mod, m, out[mod_id]);
    }
  };
  const auto close_zones = [&](const Table& bag, const Table& gen, const Table& mod, const char* bag_id,
                               const char* gen_id, const char* mod_id) {
    const std::size_t at = copy_record(bag, bag.count() - 1, out[bag_id]);
    put(out[bag_id], at, static_cast<std::uint32_t>(out[gen_id].size() / gen.record), 2);
    put(out[bag_id], at + 2, static_cast<std::uint32_t>(out[mod_id].size() / mod.record), 2);
    copy_record(gen, gen.count() - 1, out[gen_id]);
    copy_record(mod, mod.count() - 1, out[mod_id]);
  };
  // Presets and instruments are written alike: each record chosen with its zones, then the
  // closing record and the closing zone.
  const auto copy_level = [&](const Table& records, const char* record_id, std::size_t bag_at,
                              const auto& chosen, const Table& bags, const Table& gens, const Table& mods,
                              std::uint32_t wanted_gen, const auto& renumber, const char* bag_id,
                              const char* gen_id, const char* mod_id) {
    const auto bags_so_far = [&] { return static_cast<std::uint32_t>(out[bag_id].size() / bags.record); };
    for (std::uint32_t r : chosen) {
      const std::size_t at = copy_record(records, r, out[record_id]);
      put(out[record_id], at + bag_at, bags_so_far(), 2);
      copy_zones(bags, gens, mods, records.field(r, bag_at, 2), records.field(r + 1, bag_at, 2), wanted_gen,
                 renumber, bag_id, gen_id, mod_id);
    }
    put(out[record_id], copy_record(records, records.count() - 1, out[record_id]) + bag_at, bags_so_far(), 2);
    close_zones(bags, gens, mods, bag_id, gen_id, mod_id);
  };
  copy_level(phdr, "phdr", 24, presets, pbag, pgen, pmod, kInstrumentGen, new_inst, "pbag", "pgen", "pmod");
  copy_level(inst, "inst", 20, instruments, ibag, igen, imod, kSampleGen, new_sample, "ibag", "igen", "imod");
  for (std::uint32_t s : samples) {
    const std::size_t at = copy_record(shdr, s, out["shdr"]);
    std::vector<char>& rec = out["shdr"];
    const std::uint32_t start = shdr.field(s, 20, 4), end = shdr.field(s, 24, 4);
    if (start < end && end <= points) {
      const std::uint32_t new_start = moved(start, start);
      put(rec, at + 20, new_start, 4);
      put(rec, at + 24, moved(end, start), 4);
      // Loop points outside the data stay outside it, before the start or past the end.
      for (std::size_t field : {28u, 32u}) {
        const std::uint32_t loop = shdr.field(s, field, 4);
        std::uint32_t v = 0xFFFFFFFFu;
        if (loop < start) {
          v = new_start - std::min(start - loop, new_start);
        } else if (loop <= points) {
          v = moved(loop, start);
        }
        put(rec, at + field, v, 4);
      }
    } else {
      // Unusable in the whole file too: kept unusable.
      for (std::size_t field : {20u, 24u, 28u, 32u}) put(rec, at + field, new_points + 1, 4);
    }
    const std::uint32_t link = shdr.field(s, 42, 2);
    put(rec, at + 42, new_sample.count(link) ? new_sample.at(link) : 0, 2);
  }
  copy_record(shdr, shdr.count() - 1, out["shdr"]);

  // The file, written in place: each list's size is filled in once its chunks are in.
  std::vector<char> file;
  file.reserve(64 + info.size() + 2ull * new_points + 16 * 8 + [&] {
    std::size_t n = 0;
    for (const auto& [id, bytes] : out) n += bytes.size();
    return n;
  }());
  const auto open_list = [&file](std::string_view id, std::string_view type) {
    file.insert(file.end(), id.begin(), id.end());
    append_u32(file, 0);
    file.insert(file.end(), type.begin(), type.end());
    return file.size() - 8;
  };
  const auto close_list = [&file](std::size_t size_at) {
    put(file, size_at, static_cast<std::uint32_t>(file.size() - size_at - 4), 4);
  };
  const std::size_t riff = open_list("RIFF", "sfbk");
  const std::size_t info_list = open_list("LIST", "INFO");
  file.insert(file.end(), info.begin(), info.end());
  close_list(info_list);
  const std::size_t sdta_list = open_list("LIST", "sdta");
  file.insert(file.end(), {'s', 'm', 'p', 'l'});
  append_u32(file, 2 * new_points);
  for (const SampleSpan& s : merged) {
    const std::size_t at = file.size();
    file.resize(at + 2ull * (s.to - s.from));
    if (!in.read(smpl->at + 2ull * s.from, 2ull * (s.to - s.from), file.data() + at)) return std::nullopt;
  }
  close_list(sdta_list);
  const std::size_t pdta_list = open_list("LIST", "pdta");
  for (const auto& [id, record] : kTables) append_chunk(file, id, out[id]);
  close_list(pdta_list);
  close_list(riff);
  return file;
}

void configure_drum_synth(fluid_settings_t* settings) {
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  // The roll rises from a soft start to a crash at its end, 13 dB louder. At this gain, with
  // the effects at half their scale (kEffectVolume), its RMS over the whole is some 5 dB under
  // the effects' median (it was 14 dB under, 20 over its first seconds, so the player hardly
  // heard it), and its loudest stroke peaks at about half the scale, the effects' loudest at
  // the other half: an effect over the roll cannot clip.
  fluid_settings_setnum(settings, "synth.gain", 0.7);
  // The player follows the samples we render, not a clock of its own.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  // Samples loaded with the font, not per preset: FluidSynth's loading per preset plays the 46
  // points after each sample as part of it, which General MIDI sets fill with data (a click
  // at the end of every stroke).
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
  // The roll sounds some twenty voices at a time at most; a quarter of FluidSynth's 256 is
  // room enough and a megabyte less.
  fluid_settings_setint(settings, "synth.polyphony", 64);
}

namespace {

// The soundfont FluidSynth is to read from memory, for the loading thread's next load.
thread_local const std::vector<char>* t_image = nullptr;

struct MemoryFile {
  const std::vector<char>* bytes;
  long long at = 0;
};

void* memory_open(const char*) { return t_image ? new MemoryFile{t_image} : nullptr; }

int memory_read(void* buf, fluid_long_long_t count, void* handle) {
  auto* f = static_cast<MemoryFile*>(handle);
  const long long size = static_cast<long long>(f->bytes->size());
  if (count < 0 || f->at + count > size) return FLUID_FAILED;
  std::memcpy(buf, f->bytes->data() + f->at, static_cast<std::size_t>(count));
  f->at += count;
  return FLUID_OK;
}

int memory_seek(void* handle, fluid_long_long_t offset, int origin) {
  auto* f = static_cast<MemoryFile*>(handle);
  const long long size = static_cast<long long>(f->bytes->size());
  const long long at = origin == SEEK_SET ? offset : origin == SEEK_CUR ? f->at + offset : size + offset;
  if (at < 0 || at > size) return FLUID_FAILED;
  f->at = at;
  return FLUID_OK;
}

fluid_long_long_t memory_tell(void* handle) { return static_cast<MemoryFile*>(handle)->at; }

int memory_close(void* handle) {
  delete static_cast<MemoryFile*>(handle);
  return FLUID_OK;
}

// FluidSynth fills in the sample data of a whole font on an OpenMP team of a thread per core,
// which spin for a while once done and then stay; it has no setting for the team's size. The
// OpenMP runtime it brings is asked for a team of one on the loading thread.
void load_on_this_thread_alone() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

}  // namespace

int load_drum_soundfont(fluid_synth_t* synth, const std::string& path,
                        const std::optional<DrumNeeds>& needs) {
  load_on_this_thread_alone();
  const std::optional<std::vector<char>> kits = percussion_soundfont(path, needs);
  if (!kits) return fluid_synth_sfload(synth, path.c_str(), 1);
  // A loader of FluidSynth's own kind that reads the font from memory, tried before the one
  // that reads files (FluidSynth tries the loaders last added first). It finds nothing unless
  // an image is set, so later loads read their files.
  fluid_sfloader_t* loader = new_fluid_defsfloader(fluid_synth_get_settings(synth));
  if (!loader) return fluid_synth_sfload(synth, path.c_str(), 1);
  fluid_sfloader_set_callbacks(loader, memory_open, memory_read, memory_seek, memory_tell, memory_close);
  fluid_synth_add_sfloader(synth, loader);
  t_image = &*kits;
  const int id = fluid_synth_sfload(synth, path.c_str(), 1);
  t_image = nullptr;
  return id != FLUID_FAILED ? id : fluid_synth_sfload(synth, path.c_str(), 1);
}

}  // namespace trombix
