//===- member_loads.cpp - MODEL.JSON's member loads, for the reactions ---===//
//
// framemodel writes MODEL.JSON in its output folder: the case folder itself
// for one load case, the folder above the case folders for several. A bar's
// member loads reach framecalc only as the equivalent nodal loads on its free
// unknowns; those that fall on held components (MODEL.JSON's "held_loads")
// are the supports' share and are taken off the reactions. MODEL.JSON is
// read through its one reader, framemodel's results/model_json.hpp; until
// that is part of the build framecheck finds the file and says that its
// reactions show the nodal loads only.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <sys/stat.h>

namespace framecheck {

MemberLoads find_member_loads() {
  MemberLoads m;
  for (const char* path : {"MODEL.JSON", "../MODEL.JSON"}) {
    struct stat s;
    if (::stat(path, &s) != 0 || !S_ISREG(s.st_mode)) continue;
    m.state = "not read";
    m.file = path;
    break;
  }
  return m;
}

}  // namespace framecheck
