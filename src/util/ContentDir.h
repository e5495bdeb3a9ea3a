// Where the game's authored content is found at run time. Nothing here is compiled in: an
// installed game keeps it in <prefix>/share/zanthor-squad-run beside <prefix>/bin, and a
// build folder holds the same folder (a link to the tree's data/) beside its binaries, so
// a moved install and a build folder both find their own.
#pragma once
#include <string>
#include <vector>

namespace zs {

// The folder of the running executable ("" when the system does not say).
std::string ExecutableDir();

// The folders searched, in order, for an executable in exeDir.
std::vector<std::string> ContentCandidates(const std::string& exeDir);

// The first candidate holding the content's marker file (lang/), or "" when none does.
std::string FindContent(const std::string& exeDir);

} // namespace zs
