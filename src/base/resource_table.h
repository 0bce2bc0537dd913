#pragma once

namespace trombix {

// One embedded file; the table generated from assets/ ends with an entry whose name is null.
struct ResourceEntry {
  const char* name;
  const unsigned char* begin;
  const unsigned char* end;
};

extern const ResourceEntry kResourceTable[];

}  // namespace trombix
