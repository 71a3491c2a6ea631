/*
 * Starts a program under the current X display and measures it from outside:
 * the time from its start to the first map of its top-level window and to
 * that window's first drawn picture, its peak resident memory, and the CPU
 * time it uses between two moments. The program is not changed in any way.
 *
 *   sumbly_firstpaint [-s WxH] [-w WAIT_MS] [-m AT_MS] [-c FROM_MS,TO_MS] [-x PID] -- PROGRAM [ARG...]
 *
 *   -s WxH            only a window of this size counts (e.g. 792x545)
 *   -w WAIT_MS        give up when no window is drawn by then (default 20000)
 *   -m AT_MS          read the peak memory AT_MS after the start, then stop
 *   -c FROM_MS,TO_MS  read the CPU time at both moments after the start
 *   -x PID            with -c, read the CPU time of this process too (the X
 *                     server, which draws what the program sends it)
 *
 * Prints one line of key=value pairs on standard output. The program's own
 * output goes to standard error.
 *
 * "Drawn" means that probe pixels spread over the window (its corners, the
 * middle of each edge and a grid inside) are all no longer black. Run the X
 * server with a black root (Xvfb -br): Qt maps its windows without a
 * background, so a window shows black until its first frame reaches the
 * server. The probes cost a few X round trips per poll and nothing of the
 * measured program.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_PROBES 32
/* After the first drawn picture the probes are watched this long more, to
 * tell when the picture stopped changing (a program that first shows a plain
 * window and its real picture later is seen so). */
#define SETTLE_WATCH_MS 1000.0

static struct timespec start;
static pid_t child = -1;

static double ms_since_start(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start.tv_sec) * 1e3 + (double)(now.tv_nsec - start.tv_nsec) / 1e6;
}

static void sleep_until_ms(double at)
{
    struct timespec t = start;
    long long ns = (long long)(at * 1e6);
    t.tv_sec += ns / 1000000000LL;
    t.tv_nsec += ns % 1000000000LL;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR) {}
}

static void sleep_us(long us)
{
    struct timespec t = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, NULL);
}

static void fail(const char *what)
{
    fprintf(stderr, "sumbly_firstpaint: %s\n", what);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    exit(2);
}

/* Interrupted: the program goes too. */
static void on_signal(int sig)
{
    if (child > 0)
        kill(child, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

static int child_gone(void)
{
    int status;
    return waitpid(child, &status, WNOHANG) == child;
}

/* _NET_WM_PID of a window, or 0 when it has none. */
static long window_pid(Display *dpy, Window w)
{
    Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", True);
    if (net_wm_pid == None)
        return 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = 0;
    const int status =
        XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    if (status == Success && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = (long)*(unsigned long *)data;
        XFree(data);
    }
    return pid;
}

static int ignore_x_errors(Display *dpy, XErrorEvent *e)
{
    (void)dpy;
    (void)e;
    return 0;
}

struct probes {
    int count;
    int x[MAX_PROBES], y[MAX_PROBES];
    unsigned long rgb_mask;
};

static void place_probes(struct probes *p, int w, int h)
{
    static const double edge[] = {0.0, 0.5, 1.0};
    static const double inner[] = {0.2, 0.5, 0.8};
    p->count = 0;
    /* The corners and the middle of each edge, 2 pixels in. */
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            int x = (int)(edge[i] * (w - 5)) + 2;
            int y = (int)(edge[j] * (h - 5)) + 2;
            p->x[p->count] = x;
            p->y[p->count++] = y;
        }
    /* A grid inside. */
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            p->x[p->count] = (int)(inner[i] * w);
            p->y[p->count++] = (int)(inner[j] * h);
        }
}

/* Reads the probe pixels; returns how many of them are not black, or -1. */
static int read_probes(Display *dpy, Window w, const struct probes *p, unsigned long *values)
{
    int drawn = 0;
    for (int i = 0; i < p->count; ++i) {
        XImage *image = XGetImage(dpy, w, p->x[i], p->y[i], 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return -1;
        values[i] = XGetPixel(image, 0, 0) & p->rgb_mask;
        XDestroyImage(image);
        if (values[i] != 0)
            ++drawn;
    }
    return drawn;
}

static long status_kb(const char *field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    long kb = -1;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = strtol(line + n + 1, NULL, 10);
            break;
        }
    fclose(f);
    return kb;
}

/* utime + stime of all a process's threads, in clock ticks. */
static long long cpu_ticks(pid_t pid)
{
    char path[64], buf[4096];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    char *p = strrchr(buf, ')');
    if (!p)
        return -1;
    /* After the name: state is field 3, utime 14, stime 15. */
    unsigned long long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (long long)(utime + stime);
}

static void usage(void)
{
    fprintf(stderr, "usage: sumbly_firstpaint [-s WxH] [-w WAIT_MS] [-m AT_MS] [-c FROM_MS,TO_MS] [-x PID] -- PROGRAM "
                    "[ARG...]\n");
    exit(2);
}

int main(int argc, char *argv[])
{
    int want_w = 0, want_h = 0;
    double wait_ms = 20000, mem_at = -1, cpu_from = -1, cpu_to = -1;
    pid_t other = 0;
    int opt;
    while ((opt = getopt(argc, argv, "+s:w:m:c:x:")) != -1) {
        switch (opt) {
        case 's':
            if (sscanf(optarg, "%dx%d", &want_w, &want_h) != 2)
                usage();
            break;
        case 'w':
            wait_ms = atof(optarg);
            break;
        case 'm':
            mem_at = atof(optarg);
            break;
        case 'c':
            if (sscanf(optarg, "%lf,%lf", &cpu_from, &cpu_to) != 2 || cpu_to <= cpu_from)
                usage();
            break;
        case 'x':
            other = (pid_t)atoi(optarg);
            break;
        default:
            usage();
        }
    }
    if (optind >= argc)
        usage();

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy)
        fail("cannot open the X display");
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignore_x_errors);
    Window root = DefaultRootWindow(dpy);
    /* Without a window manager the program's top-level windows are children
     * of the root, so their maps are reported here. */
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    signal(SIGINT, on_signal);
    signal(SIGTERM, on_signal);
    signal(SIGHUP, on_signal);
    clock_gettime(CLOCK_MONOTONIC, &start);
    child = fork();
    if (child < 0)
        fail("fork failed");
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[optind], argv + optind);
        perror("sumbly_firstpaint: exec");
        _exit(127);
    }

    /* The program's window: the first mapped top-level of the wanted size. */
    Window window = None;
    double map_ms = -1;
    while (window == None) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != MapNotify || e.xmap.event != root || window != None)
                continue;
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy, e.xmap.window, &a))
                continue;
            if (want_w && (a.width != want_w || a.height != want_h))
                continue;
            long owner = window_pid(dpy, e.xmap.window);
            if (owner != 0 && owner != child)
                continue;
            window = e.xmap.window;
            map_ms = ms_since_start();
        }
        if (window != None)
            break;
        if (child_gone())
            fail("the program ended before it showed a window");
        if (ms_since_start() > wait_ms)
            fail("no window was mapped in time");
        struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, 5);
    }
    XSelectInput(dpy, root, NoEventMask);

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, window, &attributes))
        fail("the window went away");
    struct probes probes;
    place_probes(&probes, attributes.width, attributes.height);
    probes.rgb_mask = attributes.visual->red_mask | attributes.visual->green_mask | attributes.visual->blue_mask;

    /* The first drawn picture: every probe pixel no longer black. */
    unsigned long values[MAX_PROBES], seen[MAX_PROBES];
    double paint_ms = -1;
    for (;;) {
        int drawn = read_probes(dpy, window, &probes, values);
        if (drawn == probes.count) {
            paint_ms = ms_since_start();
            break;
        }
        if (child_gone())
            fail("the program ended before its window was drawn");
        if (ms_since_start() > wait_ms)
            fail("the window was not drawn in time");
        sleep_us(300);
    }

    /* When the picture stopped changing. */
    double settle_ms = paint_ms;
    memcpy(seen, values, sizeof seen);
    while (ms_since_start() < paint_ms + SETTLE_WATCH_MS) {
        sleep_us(2000);
        if (read_probes(dpy, window, &probes, values) < 0)
            break;
        if (memcmp(seen, values, sizeof(unsigned long) * (size_t)probes.count) != 0) {
            settle_ms = ms_since_start();
            memcpy(seen, values, sizeof seen);
        }
    }
    XCloseDisplay(dpy);

    long hwm_kb = -1, rss_kb = -1;
    if (mem_at >= 0) {
        sleep_until_ms(mem_at);
        hwm_kb = status_kb("VmHWM");
        rss_kb = status_kb("VmRSS");
    }
    long long ticks_from = -1, ticks_to = -1, other_from = -1, other_to = -1;
    if (cpu_from >= 0) {
        sleep_until_ms(cpu_from);
        ticks_from = cpu_ticks(child);
        if (other > 0)
            other_from = cpu_ticks(other);
        sleep_until_ms(cpu_to);
        ticks_to = cpu_ticks(child);
        if (other > 0)
            other_to = cpu_ticks(other);
    }
    long long ticks_total = cpu_ticks(child);

    kill(child, SIGTERM);
    int status;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child)
        fail("lost the program");

    printf("pid=%d map_ms=%.1f paint_ms=%.1f settle_ms=%.1f", (int)child, map_ms, paint_ms, settle_ms);
    if (mem_at >= 0)
        printf(" vmhwm_kb=%ld vmrss_kb=%ld maxrss_kb=%ld", hwm_kb, rss_kb, usage.ru_maxrss);
    const double hz = (double)sysconf(_SC_CLK_TCK);
    const double span_s = (cpu_to - cpu_from) / 1e3;
    if (cpu_from >= 0 && ticks_from >= 0 && ticks_to >= 0) {
        double seconds = (double)(ticks_to - ticks_from) / hz;
        printf(" idle_cpu_s=%.2f idle_cpu_pct=%.2f", seconds, 100.0 * seconds / span_s);
    }
    if (cpu_from >= 0 && other_from >= 0 && other_to >= 0) {
        double seconds = (double)(other_to - other_from) / hz;
        printf(" other_cpu_s=%.2f other_cpu_pct=%.2f", seconds, 100.0 * seconds / span_s);
    }
    if (ticks_total >= 0)
        printf(" total_cpu_s=%.2f", (double)ticks_total / hz);
    printf("\n");
    return 0;
}
