#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"

namespace trombix {

// The shared list as a chain of generations, so that no writer can hold up or undo another,
// whatever is done to it and at whatever moment: stopped for ever, frozen, killed.
//
// Every generation is a file of its own that is never changed once it has its name. Gen n is
// ".trombix.ini.list-<n>" while it is the newest. A write that read gen n makes the whole next
// one as ".trombix.ini.new-<n>-<X>" (X six letters or digits of its own), and then takes gen n
// by renaming it to ".trombix.ini.old-<n>-<X>". Only one rename of that name can succeed: the
// writer who made it has the right to the next generation, every other writer (and a writer
// that resumes after others went on, which finds no such name any more) starts again on what is
// newest. The winner then renames its new file to ".trombix.ini.list-<n+1>". Whoever finds an
// "old" with its "new" beside it finishes that rename himself, so a writer stopped between its
// two renames holds up nobody; the name of a "new" is used once, so such a rename, done late, can
// only fail. There is no lock, so nothing is waited for; a writer only goes round again after
// another one got in first, within kPatience in all.
//
// "trombix.ini" itself is a copy of the newest generation for people to read; it is what the
// chain starts from the first time (gen 0), and what is read while no chain is there. After the
// chain started, a copy made late by a stopped writer can be older than the newest generation
// until the next write: the chain alone is read.
//
// The first generation taken (".trombix.ini.old-0-<X>") stays for good: it shows that the chain
// started, so a "list-0" made late by a writer that found no chain is known for what it is.
// Every other file a write finds behind the newest generation it left (taken generations, new
// files that lost, copies of an ended write older than a minute) it removes.
class Generations {
 public:
  // folder ends with "/"; no generation is read that is larger than limit.
  Generations(FileSystem& files, std::string folder, std::string_view name, std::size_t limit);

  // Every chance to go round again ends this long after the start.
  static constexpr std::chrono::milliseconds kPatience{2000};

  // The newest generation's text; nothing (error set) when it cannot be read, and an empty
  // text when none is there. A generation too large to be read (never one of the program's
  // own) reads as empty, with error file_too_large.
  std::optional<std::string> read(std::error_code& error) const;

  // Makes the next generation of change(newest text). change gives nothing to refuse (and then
  // nothing is written); it may run more than once, each time on what is newest then.
  enum class Outcome { written, refused, failed };
  Outcome update(const std::function<std::optional<std::string>(const std::string& stored)>& change);

 private:
  struct Scan;
  std::optional<Scan> scan(std::error_code& error) const;
  std::string named(std::string_view kind, std::uint64_t n) const;
  void tidy(const Scan& seen, std::uint64_t taken, const std::string& mine);

  FileSystem& files_;
  std::string folder_;
  std::string path_;    // the copy, folder_ + name
  std::string prefix_;  // folder_ + "." + name + "."
  std::size_t limit_;
};

}  // namespace trombix
