// Runs the real tool that reads a file format over a file the system wrote: gettext's msgfmt for
// translation templates, graphviz's dot for automaton pictures. The tools are found on PATH
// (scripts/install-deps.sh installs them); a missing tool fails the check, it never passes it.
#pragma once

#include <string>

namespace rztest {

/// "" when `msgfmt --check` accepts the template at the path; else the tool's complaint.
std::string msgfmtCheck(const std::string& path);
/// "" when `dot -Tsvg` reads the graph file at the path with exit status 0; else the complaint.
std::string dotCheck(const std::string& path);
/// Like dotCheck, and the picture `dot -Tsvg` writes to its standard output goes to `svg`.
std::string dotSvg(const std::string& path, std::string& svg);
/// True when the program is on PATH.
bool hasTool(const char* program);

}  // namespace rztest
