//===- main.cpp - framecheck: an independent check of a frame analysis ---===//
#include "framecheck.hpp"

#include "textio.hpp"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool json = false;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--json") == 0) {
      json = true;
    } else if (std::strcmp(argv[k], "--help") == 0) {
      std::fputs(framecheck::help_text().c_str(), stdout);
      return 0;
    } else {
      std::fprintf(stderr, "framecheck: unknown argument '%s'\n\n%s", argv[k],
                   framecheck::help_text().c_str());
      return 1;
    }
  }
  textio::begin_run();
  const framecheck::Findings findings = framecheck::check_model();
  const std::string report = json ? framecheck::json_report(findings) : framecheck::text_report(findings);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? framecheck::exit_status(findings) : 1;
}
