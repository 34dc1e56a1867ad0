// A photo book made from the command line: N photographs of 5120 x 2880
// (Debian's plasma-workspace-wallpapers, five JPEG files, each linked under
// N / 5 names) put four to a page with --fill-pages, saved and exported
// as one PDF. For 30, 60, 120 and 240 photographs it prints the run's time
// and its peak memory (target for 240: below 400 MiB), then the peak of
// opening the saved book of 240 and exporting it again. Another build of the
// program can be measured by naming it: bench_batch_book [PROGRAM].

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* g_program = ZELBRIN_EXE;

struct Run {
    int status = -1;
    double seconds = 0;
    long peakKiB = -1;
};

// Runs the program with args (its output to /dev/null) and measures it.
Run RunProgram(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    std::fflush(stdout); // the child must not write this process's buffer again
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(g_program));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(127);
        execv(g_program, argv.data());
        _exit(127);
    }
    Run run;
    rusage usage{};
    if (pid > 0 && wait4(pid, &run.status, 0, &usage) == pid)
        run.peakKiB = usage.ru_maxrss;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

void Print(const char* what, const Run& run) {
    std::printf("%-44s %6.1f s  peak %5ld MiB%s\n", what, run.seconds, run.peakKiB / 1024,
                run.status == 0 ? "" : "  (the run failed)");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        g_program = argv[1];
    std::vector<fs::path> photos;
    for (const char* name : {"Flow", "Honeywave", "SafeLanding", "Shell", "Volna"}) {
        const fs::path p =
            fs::path("/usr/share/wallpapers") / name / "contents/images/5120x2880.jpg";
        if (fs::exists(p))
            photos.push_back(p);
    }
    if (photos.size() < 5) {
        std::printf("no photographs: needs plasma-workspace-wallpapers\n");
        return 1;
    }
    char dirBuf[] = "/tmp/zelbrin-batch-book-XXXXXX";
    if (!mkdtemp(dirBuf))
        return 1;
    const fs::path dir = dirBuf;
    // Four slots, two by two.
    const fs::path slots = dir / "four.zbt";
    std::ofstream(slots) << "4\n0.25\n0.25\n0.48\n0.48\n0.75\n0.25\n0.48\n0.48\n"
                            "0.25\n0.75\n0.48\n0.48\n0.75\n0.75\n0.48\n0.48\n";
    std::vector<std::string> names;
    for (int i = 0; i < 240; ++i) {
        const fs::path link = dir / ("photo" + std::to_string(1000 + i) + ".jpg");
        fs::create_symlink(photos[static_cast<std::size_t>(i) % photos.size()], link);
        names.push_back(link.string());
    }

    std::printf("a book from the command line: 5120 x 2880 photographs, four to a page\n");
    const fs::path book = dir / "book.alb", pdf = dir / "book.pdf";
    for (const int n : {30, 60, 120, 240}) {
        std::vector<std::string> args = {"--template", slots.string(), "--fill-pages", "--insert"};
        args.insert(args.end(), names.begin(), names.begin() + n);
        args.insert(args.end(), {"--save-as", book.string(), "--export-pdf", pdf.string()});
        const std::string what = "--insert " + std::to_string(n) + " --fill-pages --export-pdf";
        Print(what.c_str(), RunProgram(args));
    }
    Print("the saved book of 240: --export-pdf",
          RunProgram({"--export-pdf", pdf.string(), book.string()}));
    std::printf("target: the run of 240 peaks below 400 MiB\n");
    fs::remove_all(dir);
    return 0;
}
