#pragma once
// Runs a built executable the way a user or CI would, in a folder of the test's own, and
// gives back its exit status and what it wrote on standard error.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testrun {

struct Result {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string err;
};

inline std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder under the system's temporary folder, removed with the object.
class Folder {
  public:
    explicit Folder(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() /
                ("playshelf-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// `env` is a prefix of VAR=value words (already quoted where needed); the program runs in
// `cwd` with standard input from /dev/null.
inline Result run(const std::string& exe, const std::string& args, const Folder& cwd,
                  const std::string& env = "", const std::string& wrapper = "") {
    const auto errFile = cwd / "stderr.txt";
    const std::string command = "cd " + quote(cwd.path().string()) + " && " + env + " " + wrapper +
                                " " + quote(exe) + " " + args + " </dev/null >" +
                                quote((cwd / "stdout.txt").string()) + " 2>" +
                                quote(errFile.string());
    const int raw = std::system(command.c_str());
    Result r;
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.err = readFile(errFile);
    return r;
}

}  // namespace testrun
