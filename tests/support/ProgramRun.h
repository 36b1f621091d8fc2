#pragma once
// Runs the built programs the way a user or CI would: in a folder of the test's own, headless
// on a script, giving back the exit status and what they wrote on standard error.

#include <filesystem>
#include <string>

namespace testsupport {

// The playshelf executable and the generated resource root of this build.
std::string builtProgram();
std::string builtResources();

// `text` in single quotes for the shell.
std::string quote(const std::string& text);
// The whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// Writes `text` to `file`, making its folder first.
void writeFile(const std::filesystem::path& file, const std::string& text);

// Script lines that swipe the game list from right to left above its buttons, a frame after
// each step: the list turns to its second page (the games of tags 11 to 15).
inline constexpr const char* kSwipeToSecondPage =
    "down 800 300\nframes 1\nmove 500 300\nframes 1\nmove 200 300\nframes 1\nup 200 300\n";

// A fresh folder "playshelf-<name>-XXXXXX" under the system's temporary folder, removed with
// the object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `text` to the file `name` (which may name subfolders) in the folder.
    void write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string err;  // what it wrote on standard error
};

// Runs `exe args` in `folder` with standard input from /dev/null; standard output and error go
// to the folder's "stdout.txt" and "stderr.txt". `environment` stands before the command
// (VAR=value words, quoted where needed, or an `env ...` command), `wrapper` between it and
// the program (e.g. xvfb-run).
RunResult run(const std::string& exe, const std::string& args, const std::filesystem::path& folder,
              const std::string& environment = "", const std::string& wrapper = "");

// Headless runs of a program on scripts.
class ScriptRunner {
  public:
    // `options` go after --headless in every run, e.g. "--language en --seed 7".
    explicit ScriptRunner(std::string options = "", std::string program = builtProgram());
    // Words before every run's command, as for run().
    ScriptRunner& withEnvironment(std::string environment);
    // The --resources option of every run, builtResources() unless set; empty leaves the
    // program to find its resources itself.
    ScriptRunner& withResources(std::string root);

    // Writes `script` to `scriptFile` and runs the program headless on it with the data folder
    // `dataDir` and the options `extra` of this run alone. The run's folder is the script's,
    // so relative paths in the script (dump, screenshot) land beside it. Standard error is kept
    // in scriptFile + ".log" (see scriptLog), standard output in scriptFile + ".out".
    RunResult run(const std::filesystem::path& dataDir, const std::filesystem::path& scriptFile,
                  const std::string& script, const std::string& extra = "") const;

  private:
    std::string options_;
    std::string program_;
    std::string environment_;
    std::string resources_ = builtResources();
};

// What the run on `scriptFile` wrote on standard error.
std::string scriptLog(const std::filesystem::path& scriptFile);

// Copies the screenshot `shot` as `name` into the folder PLAYSHELF_SHOTS names, when it names
// one, for a look at it.
void keepShot(const std::filesystem::path& shot, const std::string& name);

}  // namespace testsupport
