//===- member_loads.cpp - Whether the run has member loads ---------------===//
//
// framemodel writes MODEL.JSON in its output folder, which is the case
// folder itself for one load case and the folder above the case folders
// for several. framecalc's report holds the equivalent nodal loads of the
// member loads alone; the moments and the elastic curves along a bar with
// member loads need MODEL.JSON's fixed-end forces and loads. Until frameplot
// reads them (through results/model_json.hpp and the diagrams along a bar),
// the pictures say that they show the nodal loads only.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include <sys/stat.h>

namespace frameplot {

namespace {

bool exists(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void find_member_loads(MemberLoads& LOADS) {
  LOADS = MemberLoads{};
  LOADS.MODEL_JSON = exists("MODEL.JSON") || exists("../MODEL.JSON");
}

}  // namespace frameplot
