// Every program's header in one translation unit: built with the tests, so
// two libraries that declare the same name in the same namespace fail the
// build.
#include "bar_diagrams.hpp"
#include "framecalc.hpp"
#include "framecheck.hpp"
#include "frameplot.hpp"
#include "framereport.hpp"
#include "model_json.hpp"
#include "picture.hpp"
#include "run_dircos.hpp"
#include "stiffness.hpp"
#include "textio.hpp"
