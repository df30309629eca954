// bench_measured_run OUTFILE PROGRAM [ARGUMENTS...]: runs the program and writes
// to OUTFILE its wall time in milliseconds, its own peak resident memory in
// kilobytes and its exit code (-1 when a signal ended it). A program started
// straight from a large process carries that process's peak into its usage
// figures; started from this small one, the figure is the program's own.
#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 127;
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 127;
    timespec end {};
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ms = double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    FILE *out = std::fopen(argv[1], "w");
    if (!out)
        return 127;
    std::fprintf(out, "%.3f %ld %d\n", ms, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fclose(out);
    return 0;
}
