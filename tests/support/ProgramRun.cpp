/*
 * Puts together one shell command, waits for it through std::system and reads back the exit status
 * and standard error. Both run() and ScriptRunner::run() end in runCommand() and differ in how
 * they build the arguments and name the output files. The command changes folder before anything
 * else, so both make their paths absolute first. Arguments, environment and wrapper enter the
 * shell text as they are, so callers quote what needs it.
 */
#include "tests/support/ProgramRun.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace testsupport {

namespace fs = std::filesystem;

std::string builtProgram() {
    return PLAYSHELF_PROGRAM;
}

std::string builtResources() {
    return PLAYSHELF_RESOURCE_ROOT;
}

std::string quote(const std::string& text) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    // A bare file name has no parent path, so there is no folder to make.
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TempFolder::TempFolder(const std::string& name) {
    // mkdtemp overwrites the six X in this string, so the path is taken from it only after the
    // call.
    std::string pattern = (fs::temp_directory_path() / ("playshelf-" + name + "-XXXXXX")).string();
    // mkdtemp gives every folder a name of its own, so tests may run side by side.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& text) const {
    writeFile(path_ / name, text);
}

namespace {

RunResult runCommand(const std::string& exe, const std::string& args, const fs::path& folder,
                     const std::string& environment, const std::string& wrapper,
                     const fs::path& outFile, const fs::path& errFile) {
    // The environment words stand after the && so that they apply to the program and not to cd.
    // They and the wrapper stay unquoted for the shell to split into words, while exe is quoted
    // and remains one word.
    const std::string command = "cd " + quote(folder.string()) + " && " + environment + " " +
                                wrapper + " " + quote(exe) + " " + args + " </dev/null >" +
                                quote(outFile.string()) + " 2>" + quote(errFile.string());
    const int raw = std::system(command.c_str());
    RunResult result;
    // std::system gives a wait status, not an exit code, so it has to be decoded. If no shell
    // could be started, or a signal ended it, the status stays -1.
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.err = readFile(errFile);
    return result;
}

}  // namespace

RunResult run(const std::string& exe, const std::string& args, const fs::path& folder,
              const std::string& environment, const std::string& wrapper) {
    // The redirections are opened after the cd, so a relative folder "out" would lead to
    // out/out/stdout.txt.
    const fs::path at = fs::absolute(folder);
    return runCommand(exe, args, at, environment, wrapper, at / "stdout.txt", at / "stderr.txt");
}

ScriptRunner::ScriptRunner(std::string options, std::string program)
    : options_(std::move(options)), program_(std::move(program)) {}

ScriptRunner& ScriptRunner::withEnvironment(std::string environment) {
    environment_ = std::move(environment);
    return *this;
}

ScriptRunner& ScriptRunner::withResources(std::string root) {
    resources_ = std::move(root);
    return *this;
}

RunResult ScriptRunner::run(const fs::path& dataDir, const fs::path& scriptFile,
                            const std::string& script, const std::string& extra) const {
    // Absolute paths, as the command changes into the script's folder first.
    const fs::path file = fs::absolute(scriptFile);
    writeFile(file, script);
    std::string args =
        "--headless " + options_ + " --data-dir " + quote(fs::absolute(dataDir).string());
    if (!resources_.empty()) args += " --resources " + quote(resources_);
    args += " --script " + quote(file.string()) + " " + extra;
    // The suffixes go on the full script name: play.txt gives play.txt.out and play.txt.log, so
    // scripts sharing a folder keep separate logs.
    return runCommand(program_, args, file.parent_path(), environment_, "", file.string() + ".out",
                      file.string() + ".log");
}

std::string scriptLog(const fs::path& scriptFile) {
    return readFile(scriptFile.string() + ".log");
}

void keepShot(const fs::path& shot, const std::string& name) {
    // Without the variable nothing is copied. Overwriting lets a repeated run replace its earlier
    // picture instead of throwing.
    if (const char* keep = std::getenv("PLAYSHELF_SHOTS"))
        fs::copy_file(shot, fs::path(keep) / name, fs::copy_options::overwrite_existing);
}

}  // namespace testsupport
