// SPDX-License-Identifier: GPL-3.0-or-later
// Tables through the command line: the calculator's --batch over a generated table of a
// million lines (wall time, CPU time, peak memory), the same table with one unreadable number
// in every line, and one gigantic line and a file of random bytes, whose peak memory must stay
// that of the small table.
//   bench_batch --program PATH [--lines N] [--runs N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct Measure {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long maxRssKiB = 0;
    int exitStatus = -1;
};

// Runs `program --batch input [extra]` with its output thrown away.
Measure RunBatch(const std::string& program, const std::string& input,
                 const std::vector<std::string>& extra) {
    std::vector<std::string> words{program, "--batch", input};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Measure measure;
    measure.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measure.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measure.maxRssKiB = usage.ru_maxrss;
    measure.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return measure;
}

// A table like a sweep over lengths, diameters and angles, in both field separators, with
// a comment now and then; a fixed seed makes every run read the same table. With `invalid`,
// every line has one field that is no number: a grouped length, a letter in the diameter or
// an empty angle, in turn.
void WriteTable(const std::string& path, long lines, bool invalid) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::mt19937 random(2091);
    std::uniform_int_distribution<int> length(100, 2000), diameter(1, 30), tenth(0, 9),
        angle(1, 60);
    for (long i = 0; i < lines; ++i) {
        if (i % 1000 == 0) {
            std::fputs("# length;diameter;angle;modulus;permissible\n", file);
            continue;
        }
        const char separator = i % 2 ? ';' : '\t';
        const int l = length(random);
        const int d = diameter(random);
        const int t = tenth(random);
        const int a = angle(random);
        if (!invalid) {
            std::fprintf(file, "%d%c%d,%d%c%d%c78500%c700\n", l, separator, d, t, separator, a,
                         separator, separator);
        } else if (i % 3 == 0) {
            std::fprintf(file, "1.%03d%c%d,%d%c%d%c78500%c700\n", l % 1000, separator, d, t,
                         separator, a, separator, separator);
        } else if (i % 3 == 1) {
            std::fprintf(file, "%d%c%dO%c%d%c78500%c700\n", l, separator, d, separator, a,
                         separator, separator);
        } else {
            std::fprintf(file, "%d%c%d,%d%c%c78500%c700\n", l, separator, d, t, separator,
                         separator, separator);
        }
    }
    std::fclose(file);
}

void WriteHostile(const std::string& path, long bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::mt19937 random(17221);
    std::vector<char> block(1 << 20);
    for (long written = 0; written < bytes; written += static_cast<long>(block.size())) {
        for (char& byte : block) {
            byte = written < bytes / 2 ? '7' : static_cast<char>(random());
        }
        std::fwrite(block.data(), 1, block.size(), file);
    }
    std::fclose(file);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program;
    long lines = 1000000;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--program") {
            program = argv[i + 1];
        } else if (option == "--lines") {
            lines = std::atol(argv[i + 1]);
        } else if (option == "--runs") {
            runs = std::atoi(argv[i + 1]);
        }
    }
    if (program.empty() || lines < 1 || runs < 1) {
        std::fputs("usage: bench_batch --program PATH [--lines N] [--runs N]\n", stderr);
        return 2;
    }
    char folder[] = "/tmp/bench_batch.XXXXXX";
    if (!mkdtemp(folder)) {
        return 2;
    }
    const std::string table = std::string(folder) + "/table.txt";
    const std::string invalid = std::string(folder) + "/invalid.txt";
    const std::string hostile = std::string(folder) + "/hostile.bin";
    WriteTable(table, lines, false);
    WriteTable(invalid, lines, true);
    WriteHostile(hostile, 64L << 20);

    std::printf("### Batch (%ld lines, median of %d runs)\n\n", lines, runs);
    std::printf(
        "| Output | lines | wall s | CPU s | CPU us/line | max RSS MiB |\n"
        "|---|---|---|---|---|---|\n");
    for (const char* format : {"json", "csv"}) {
        // Valid and invalid runs take turns, so a change in the machine's load falls on both.
        std::vector<double> wall[2], cpu[2], rss[2];
        for (int run = 0; run < runs; ++run) {
            for (const int bad : {0, 1}) {
                const Measure m = RunBatch(program, bad ? invalid : table,
                                           {"--format", format, "--separator", ","});
                if (m.exitStatus != bad) {
                    std::fprintf(stderr, "bench_batch: the batch exited with %d\n", m.exitStatus);
                    return 1;
                }
                wall[bad].push_back(m.wallSeconds);
                cpu[bad].push_back(m.cpuSeconds);
                rss[bad].push_back(static_cast<double>(m.maxRssKiB) / 1024);
            }
        }
        for (const int bad : {0, 1}) {
            std::printf("| %s | %s | %.2f | %.2f | %.2f | %.1f |\n", format,
                        bad ? "invalid" : "valid", Median(wall[bad]), Median(cpu[bad]),
                        Median(cpu[bad]) / static_cast<double>(lines) * 1e6, Median(rss[bad]));
        }
        std::printf("| %s | invalid / valid | | %.2fx | | |\n", format,
                    Median(cpu[1]) / Median(cpu[0]));
    }
    const Measure m = RunBatch(program, hostile, {});
    std::printf(
        "\nHostile input (32 MiB in one line, then 32 MiB of random bytes): exit %d, "
        "%.2f s, max RSS %.1f MiB\n\n",
        m.exitStatus, m.wallSeconds, static_cast<double>(m.maxRssKiB) / 1024);
    std::remove(table.c_str());
    std::remove(invalid.c_str());
    std::remove(hostile.c_str());
    rmdir(folder);
    return 0;
}
