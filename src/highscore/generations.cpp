#include "highscore/generations.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace trombix {

namespace {

// How long a copy of the whole file (".trombix.ini.XXXXXX", as replace_file and the start of
// the chain make it) may stand before it counts as left by an ended write: a write takes
// milliseconds, and a late rename of a copy does no harm.
constexpr std::chrono::seconds kStaleCopy{60};
// Only a regular file is read, and no link: nobody but the program writes the folder.
constexpr Links kLinks = Links::refuse;

bool six_letters(std::string_view s) {
  return s.size() == 6 && std::ranges::all_of(s, [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// A generation's number as written in a name: decimal, no sign, no leading zero.
std::optional<std::uint64_t> number(std::string_view s) {
  if (s.empty() || s.size() > 19 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return n;
}

bool missing(const std::error_code& error) { return error == std::errc::no_such_file_or_directory; }

}  // namespace

// What one look at the folder found.
struct Generations::Scan {
  struct Pair {
    std::uint64_t n;
    std::string x;
  };
  std::vector<std::uint64_t> lists;
  std::vector<Pair> olds;
  std::vector<Pair> news;
  bool started = false;  // a first generation was taken

  // The newest generation: a "list" of that number, or an "old" whose "new" still waits for
  // its rename (then n is the taken one's, and the newest is n + 1).
  struct Newest {
    std::uint64_t n;
    std::optional<std::string> waiting;  // X of the "new" that is gen n + 1
  };
  std::optional<Newest> newest() const {
    std::optional<Newest> best;
    for (const auto n : lists) {
      if (n == 0 && started) continue;  // made late, after the chain had started without it
      if (!best || n > best->n) best = Newest{n, std::nullopt};
    }
    for (const auto& old : olds) {
      const bool waits =
          std::ranges::any_of(news, [&](const Pair& p) { return p.n == old.n && p.x == old.x; });
      if (waits && (!best || old.n + 1 > best->n)) best = Newest{old.n, old.x};
    }
    return best;
  }
};

Generations::Generations(FileSystem& files, std::string folder, std::string_view name, std::size_t limit)
    : files_(files),
      folder_(std::move(folder)),
      path_(folder_ + std::string(name)),
      prefix_(folder_ + "." + std::string(name) + "."),
      limit_(limit) {}

std::string Generations::named(std::string_view kind, std::uint64_t n) const {
  return prefix_ + std::string(kind) + "-" + std::to_string(n);
}

std::optional<Generations::Scan> Generations::scan(std::error_code& error) const {
  const auto names = files_.list_folder(folder_.empty() ? "." : folder_, error);
  if (error) return std::nullopt;
  const std::string_view own = std::string_view(prefix_).substr(folder_.size());
  Scan seen;
  for (const auto& entry : names) {
    std::string_view name = entry;
    if (!name.starts_with(own)) continue;
    name.remove_prefix(own.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) continue;
    const std::string_view kind = name.substr(0, dash);
    std::string_view rest = name.substr(dash + 1);
    if (kind == "list") {
      if (const auto n = number(rest)) seen.lists.push_back(*n);
      continue;
    }
    if (kind != "old" && kind != "new") continue;
    const auto last = rest.rfind('-');
    if (last == std::string_view::npos || !six_letters(rest.substr(last + 1))) continue;
    const auto n = number(rest.substr(0, last));
    if (!n) continue;
    Scan::Pair pair{*n, std::string(rest.substr(last + 1))};
    if (kind == "old") {
      if (*n == 0) seen.started = true;
      seen.olds.push_back(std::move(pair));
    } else {
      seen.news.push_back(std::move(pair));
    }
  }
  return seen;
}

std::optional<std::string> Generations::read(std::error_code& error) const {
  const auto until = files_.now() + kPatience;
  do {
    const auto seen = scan(error);
    if (!seen) return std::nullopt;
    const auto newest = seen->newest();
    std::string path;
    if (newest && newest->waiting) {
      path = prefix_ + "new-" + std::to_string(newest->n) + "-" + *newest->waiting;
    } else if (newest) {
      path = named("list", newest->n);
    } else if (seen->started) {
      continue;  // the look missed what was being renamed meanwhile
    } else {
      // No chain yet: the file of an older installation, or none.
      auto text = files_.read_file(path_, error, limit_, kLinks);
      if (error == std::errc::file_too_large) return std::string();
      if (error) return std::nullopt;
      return text.value_or("");
    }
    auto text = files_.read_file(path, error, limit_, kLinks);
    if (error == std::errc::file_too_large) return std::string();
    if (error) return std::nullopt;
    // Gone meanwhile: a newer generation took its place.
    if (text) return text;
  } while (files_.now() < until);
  error = std::make_error_code(std::errc::timed_out);
  return std::nullopt;
}

Generations::Outcome Generations::update(
    const std::function<std::optional<std::string>(const std::string& stored)>& change) {
  const auto until = files_.now() + kPatience;
  do {
    std::error_code error;
    const auto seen = scan(error);
    if (!seen) return Outcome::failed;
    const auto newest = seen->newest();
    if (newest && newest->waiting) {
      // A writer took gen n and has not named its successor yet: it may never. Name it for him.
      const std::string waiting = prefix_ + "new-" + std::to_string(newest->n) + "-" + *newest->waiting;
      const auto renamed = files_.rename_file(waiting, named("list", newest->n + 1));
      if (renamed && !missing(renamed)) return Outcome::failed;
      continue;
    }
    if (!newest) {
      if (seen->started) continue;  // the look missed what was being renamed meanwhile
      // The chain starts from the file as it is (an older installation's, or none): gen 0.
      const auto text = files_.read_file(path_, error, limit_, kLinks);
      if (error && error != std::errc::file_too_large) return Outcome::failed;
      const std::string start = error ? "" : text.value_or("");
      // A change refused on it leaves the folder as it was.
      if (!change(start)) return Outcome::refused;
      const auto copy = files_.create_unique(prefix_, start, Marks::read_only, error);
      if (!copy) return Outcome::failed;
      // Two that start it at once start it with the same text: the later rename changes nothing.
      if (files_.rename_file(*copy, named("list", 0))) {
        (void)files_.remove_file(*copy);
        return Outcome::failed;
      }
      continue;
    }
    const std::uint64_t n = newest->n;
    const std::string list = named("list", n);
    auto stored = files_.read_file(list, error, limit_, kLinks);
    if (error == std::errc::file_too_large) {
      stored = std::string();  // not the program's own: replaced as if there were none
    } else if (error) {
      return Outcome::failed;
    } else if (!stored) {
      continue;  // taken meanwhile
    }
    const auto next = change(*stored);
    if (!next) return Outcome::refused;
    const auto made =
        files_.create_unique(prefix_ + "new-" + std::to_string(n) + "-", *next, Marks::read_only, error);
    if (!made) return Outcome::failed;
    const std::string x = made->substr(made->size() - 6);
    const std::string old = prefix_ + "old-" + std::to_string(n) + "-" + x;
    // The one step that decides: only one writer can take gen n.
    if (const auto taken = files_.rename_file(list, old)) {
      (void)files_.remove_file(*made);
      if (missing(taken)) continue;
      return Outcome::failed;
    }
    // Whoever names it first: a failure here means another did.
    (void)files_.rename_file(*made, named("list", n + 1));
    tidy(*seen, n, old);
    // The copy for people, best effort: the chain holds the list already.
    (void)files_.replace_file(path_, *next, Marks::read_only);
    return Outcome::written;
  } while (files_.now() < until);
  return Outcome::failed;
}

void Generations::tidy(const Scan& seen, std::uint64_t taken, const std::string& mine) {
  // Everything of generations up to the one taken is done with: that one was the newest.
  if (taken > 0) (void)files_.remove_file(mine);
  for (const auto& old : seen.olds) {
    if (old.n > 0 && old.n < taken)
      (void)files_.remove_file(prefix_ + "old-" + std::to_string(old.n) + "-" + old.x);
  }
  for (const auto& made : seen.news) {
    if (made.n <= taken) (void)files_.remove_file(prefix_ + "new-" + std::to_string(made.n) + "-" + made.x);
  }
  for (const auto n : seen.lists) {
    if (n < taken) (void)files_.remove_file(named("list", n));
  }
  files_.remove_stale_siblings(path_, kStaleCopy);
}

}  // namespace trombix
