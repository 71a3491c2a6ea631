/*
 * Drives a program under the current X display as a user does and times what
 * the user sees, from outside: a click or a key press sent with XTest, then
 * the program's drawing as the X server reports it (Damage on the root
 * window, which reports what reaches the screen). The program is not changed
 * in any way.
 *
 *   sumbly_clickprobe launch -s WxH [-o LOG] -- PROGRAM [ARG...]
 *       starts PROGRAM and waits until its top-level window of WxH is drawn
 *       whole; prints the line, then stays until the program ends (end it
 *       with a signal to the program; one to the probe ends both).
 *       Prints: pid window map_ms drawn_ms cpu_ms (from the start)
 *   sumbly_clickprobe open -p PID (-c WINDOW,X,Y | -k KEY) [-s WxH]
 *       clicks or presses a key, then waits until a new top-level window of
 *       the program is mapped and drawn whole.
 *       Prints: window size map_ms drawn_ms cpu_ms xcpu_ms (from the click)
 *   sumbly_clickprobe update -p PID -W WINDOW -c WINDOW,X,Y [-q QUIET_MS]
 *       clicks, then waits until WINDOW has been drawn anew and nothing more
 *       is drawn in it for QUIET_MS (150 by default).
 *       Prints: first_ms drawn_ms cpu_ms xcpu_ms (drawn_ms: the last drawing
 *       before the quiet; cpu up to then)
 *   sumbly_clickprobe close -p PID -W WINDOW (-c WINDOW,X,Y | -k KEY)
 *       clicks or presses a key, then waits until WINDOW is gone.
 *       Prints: closed_ms
 *
 *   -x PID      the X server's process, whose CPU time is read as well
 *   -w LIMIT_MS give up after this long (default 60000): exit status 2
 *
 * "Drawn whole" means that the program's drawing since the window was mapped
 * covers every pixel of it: the first complete frame. Drawing that is
 * narrower than 3 pixels (a text cursor blinking) is not counted as an update.
 * CPU times are the program's (all its threads, from /proc/PID/task/N/schedstat)
 * and the X server's, in ms, between the click and the moment reported.
 *
 * Run it without a window manager: the program's top-level windows are then
 * children of the root and their maps are seen here.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display *dpy;
static Window root;
static int damage_event_base;
static double limit_ms = 60000;
/* How long a child's click holds the button down. */
enum { HOLD_MS = 80 };
static struct timespec origin;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)(t.tv_sec - origin.tv_sec) * 1e3 + (double)(t.tv_nsec - origin.tv_nsec) / 1e6;
}

/* The program that launch started: it ends with the probe. */
static pid_t child = -1;

static void fail(const char *what)
{
    fprintf(stderr, "sumbly_clickprobe: %s\n", what);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    exit(2);
}

static void on_signal(int sig)
{
    if (child > 0)
        kill(child, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

static void sleep_ms(double ms)
{
    struct timespec t = {(time_t)(ms / 1e3), (long)((ms - 1e3 * (double)(time_t)(ms / 1e3)) * 1e6)};
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {}
}

static int ignore_x_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

/* The CPU time of all a process's threads, in ns; -1 when it is gone. */
static double cpu_ns(pid_t pid)
{
    if (pid <= 0)
        return -1;
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *tasks = opendir(path);
    if (!tasks)
        return -1;
    double total = 0;
    struct dirent *entry;
    while ((entry = readdir(tasks))) {
        if (entry->d_name[0] == '.')
            continue;
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, entry->d_name);
        FILE *f = fopen(file, "r");
        if (!f)
            continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1)
            total += (double)ns;
        fclose(f);
    }
    closedir(tasks);
    return total;
}

static pid_t program_pid, server_pid;
static double cpu_start, xcpu_start;

static void cpu_mark(void)
{
    cpu_start = cpu_ns(program_pid);
    xcpu_start = cpu_ns(server_pid);
}

static void print_cpu_since_mark(void)
{
    const double cpu = cpu_ns(program_pid), xcpu = cpu_ns(server_pid);
    printf(" cpu_ms=%.1f", cpu >= 0 && cpu_start >= 0 ? (cpu - cpu_start) / 1e6 : -1.0);
    if (server_pid > 0)
        printf(" xcpu_ms=%.1f", xcpu >= 0 && xcpu_start >= 0 ? (xcpu - xcpu_start) / 1e6 : -1.0);
}

/* _NET_WM_PID of a window, or 0 when it has none. */
static long window_pid(Window w)
{
    Atom net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", True);
    if (net_wm_pid == None)
        return 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = 0;
    if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (format == 32 && count == 1)
            pid = (long)*(unsigned long *)data;
        XFree(data);
    }
    return pid;
}

/* A window's place on the screen; 0 when it is gone. */
static int window_rect(Window w, XRectangle *r)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a))
        return 0;
    int x, y;
    Window child;
    if (!XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &child))
        return 0;
    r->x = (short)x;
    r->y = (short)y;
    r->width = (unsigned short)a.width;
    r->height = (unsigned short)a.height;
    return 1;
}

/* Waits for the next event, giving up at the limit. */
static void next_event(XEvent *e, double deadline)
{
    while (!XPending(dpy)) {
        const double left = deadline - now_ms();
        if (left <= 0)
            fail("timed out");
        struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, left > 50 ? 50 : (int)left + 1);
    }
    XNextEvent(dpy, e);
}

/* Whether an event is a drawing on the screen; its rectangle. */
static int damage_of(const XEvent *e, XRectangle *r)
{
    if (e->type != damage_event_base + XDamageNotify)
        return 0;
    const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)e;
    *r = d->area;
    return 1;
}

static int overlaps(const XRectangle *a, const XRectangle *b)
{
    return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height && b->y < a->y + a->height;
}

static void watch(void)
{
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XDamageCreate(dpy, root, XDamageReportRawRectangles);
    XSync(dpy, False);
}

/* Waits for a new mapped top-level window of the program (of the size, when
 * one is given), then until it is drawn whole. */
static void wait_window_drawn(pid_t pid, int want_w, int want_h, double deadline, Window *window, XRectangle *place,
                              double *map_ms, double *drawn_ms)
{
    *window = None;
    Region covered = NULL;
    for (;;) {
        XEvent e;
        next_event(&e, deadline);
        XRectangle r;
        if (*window == None) {
            if (e.type != MapNotify || e.xmap.event != root)
                continue;
            const long owner = window_pid(e.xmap.window);
            if (pid > 0 && owner != 0 && owner != pid)
                continue;
            if (!window_rect(e.xmap.window, place))
                continue;
            if (want_w && (place->width != want_w || place->height != want_h))
                continue;
            *window = e.xmap.window;
            *map_ms = now_ms();
            covered = XCreateRegion();
        } else if (damage_of(&e, &r) && overlaps(&r, place)) {
            XUnionRectWithRegion(&r, covered, covered);
            if (XRectInRegion(covered, place->x, place->y, place->width, place->height) == RectangleIn) {
                *drawn_ms = now_ms();
                XDestroyRegion(covered);
                return;
            }
        } else if (e.type == ConfigureNotify && e.xconfigure.window == *window) {
            /* Moved or resized before it was drawn: what counts is where it is now. */
            place->x = (short)e.xconfigure.x;
            place->y = (short)e.xconfigure.y;
            place->width = (unsigned short)e.xconfigure.width;
            place->height = (unsigned short)e.xconfigure.height;
        } else if ((e.type == UnmapNotify && e.xunmap.window == *window) ||
                   (e.type == DestroyNotify && e.xdestroywindow.window == *window)) {
            fail("the window went away before it was drawn");
        }
    }
}

/* Sends a click at a point of a window, or a key press. The pointer moves
 * there first and rests a moment, as a hand does; a click's time is taken as
 * its release goes out, a key's as its press does. */
static double send_input(const char *click, const char *key)
{
    if (click) {
        unsigned long w;
        int x, y;
        if (sscanf(click, "%lu,%d,%d", &w, &x, &y) != 3)
            fail("-c wants WINDOW,X,Y");
        int rx, ry;
        Window child;
        if (!XTranslateCoordinates(dpy, (Window)w, root, x, y, &rx, &ry, &child))
            fail("no such window to click");
        XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
        XSync(dpy, False);
        sleep_ms(150);
        /* Drawing the pointer's move caused is not the click's. */
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
        /* The button is held as long as a hand holds it; what the press
         * draws is drawn meanwhile. The click acts on the release, and the
         * time is taken as the release goes out. */
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XSync(dpy, False);
        sleep_ms(HOLD_MS);
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
        cpu_mark();
        const double at = now_ms();
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
        return at;
    }
    const KeySym sym = XStringToKeysym(key);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
    if (!code)
        fail("no such key");
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
    }
    cpu_mark();
    const double at = now_ms();
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    return at;
}

static void usage(void)
{
    fprintf(stderr, "usage: sumbly_clickprobe launch -s WxH [-o LOG] -- PROGRAM [ARG...]\n"
                    "       sumbly_clickprobe open -p PID (-c WINDOW,X,Y | -k KEY) [-s WxH]\n"
                    "       sumbly_clickprobe update -p PID -W WINDOW -c WINDOW,X,Y [-q QUIET_MS]\n"
                    "       sumbly_clickprobe close -p PID -W WINDOW (-c WINDOW,X,Y | -k KEY)\n"
                    "       common: [-x X_SERVER_PID] [-w LIMIT_MS]\n");
    exit(2);
}

int main(int argc, char *argv[])
{
    if (argc < 2)
        usage();
    const char *action = argv[1];
    int want_w = 0, want_h = 0;
    const char *click = NULL, *key = NULL, *log = "/dev/null";
    unsigned long target = 0;
    double quiet_ms = 150;
    int opt;
    optind = 2;
    while ((opt = getopt(argc, argv, "+s:o:p:c:k:W:q:x:w:")) != -1) {
        switch (opt) {
        case 's':
            if (sscanf(optarg, "%dx%d", &want_w, &want_h) != 2)
                usage();
            break;
        case 'o':
            log = optarg;
            break;
        case 'p':
            program_pid = (pid_t)atoi(optarg);
            break;
        case 'c':
            click = optarg;
            break;
        case 'k':
            key = optarg;
            break;
        case 'W':
            target = strtoul(optarg, NULL, 0);
            break;
        case 'q':
            quiet_ms = atof(optarg);
            break;
        case 'x':
            server_pid = (pid_t)atoi(optarg);
            break;
        case 'w':
            limit_ms = atof(optarg);
            break;
        default:
            usage();
        }
    }

    dpy = XOpenDisplay(NULL);
    if (!dpy)
        fail("cannot open the X display");
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignore_x_errors);
    root = DefaultRootWindow(dpy);
    int damage_error_base, major, minor;
    if (!XDamageQueryExtension(dpy, &damage_event_base, &damage_error_base))
        fail("the X server has no Damage extension");
    int xtest_event, xtest_error;
    if (!XTestQueryExtension(dpy, &xtest_event, &xtest_error, &major, &minor))
        fail("the X server has no XTest extension");
    watch();
    signal(SIGINT, on_signal);
    signal(SIGTERM, on_signal);
    signal(SIGHUP, on_signal);
    clock_gettime(CLOCK_MONOTONIC, &origin);
    const double deadline = limit_ms;

    Window window;
    XRectangle place;
    double map_ms = -1, drawn_ms = -1;

    if (!strcmp(action, "launch")) {
        if (optind >= argc || !want_w)
            usage();
        xcpu_start = cpu_ns(server_pid);
        child = fork();
        if (child < 0)
            fail("fork failed");
        if (child == 0) {
            const int out = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
                close(out);
            }
            signal(SIGINT, SIG_DFL);
            signal(SIGTERM, SIG_DFL);
            signal(SIGHUP, SIG_DFL);
            execvp(argv[optind], argv + optind);
            perror("sumbly_clickprobe: exec");
            _exit(127);
        }
        program_pid = child;
        wait_window_drawn(child, want_w, want_h, deadline, &window, &place, &map_ms, &drawn_ms);
        printf("pid=%d window=%lu map_ms=%.1f drawn_ms=%.1f", (int)child, window, map_ms, drawn_ms);
        print_cpu_since_mark();
        printf("\n");
        fflush(stdout);
        /* Stays the program's parent until it ends, so that it is reaped. */
        XCloseDisplay(dpy);
        int status;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {}
        return 0;
    }
    if (program_pid <= 0)
        usage();

    if (!strcmp(action, "open")) {
        if (!click == !key)
            usage();
        const double at = send_input(click, key);
        wait_window_drawn(program_pid, want_w, want_h, at + deadline, &window, &place, &map_ms, &drawn_ms);
        printf("window=%lu size=%dx%d map_ms=%.1f drawn_ms=%.1f", window, place.width, place.height, map_ms - at,
               drawn_ms - at);
        print_cpu_since_mark();
        printf("\n");
        return 0;
    }

    if (!strcmp(action, "update")) {
        if (!click || !target)
            usage();
        if (!window_rect((Window)target, &place))
            fail("no such window");
        const double at = send_input(click, NULL);
        double first = -1, last = -1, cpu = -1, xcpu = -1;
        for (;;) {
            const double wait_until = last < 0 ? at + deadline : last + quiet_ms;
            if (now_ms() > at + deadline)
                fail(last < 0 ? "the window was not drawn anew" : "the window never stopped drawing");
            if (!XPending(dpy)) {
                const double left = wait_until - now_ms();
                if (left <= 0) {
                    if (last < 0)
                        fail("the window was not drawn anew");
                    break;
                }
                struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
                poll(&pfd, 1, left > 50 ? 50 : (int)left + 1);
                continue;
            }
            XEvent e;
            XNextEvent(dpy, &e);
            XRectangle r;
            if (damage_of(&e, &r) && overlaps(&r, &place) && r.width >= 3) {
                last = now_ms();
                if (first < 0)
                    first = last;
                cpu = cpu_ns(program_pid);
                xcpu = cpu_ns(server_pid);
            }
        }
        printf("first_ms=%.1f drawn_ms=%.1f cpu_ms=%.1f", first - at, last - at,
               cpu >= 0 && cpu_start >= 0 ? (cpu - cpu_start) / 1e6 : -1.0);
        if (server_pid > 0)
            printf(" xcpu_ms=%.1f", xcpu >= 0 && xcpu_start >= 0 ? (xcpu - xcpu_start) / 1e6 : -1.0);
        printf("\n");
        return 0;
    }

    if (!strcmp(action, "close")) {
        if (!target || !click == !key)
            usage();
        XSelectInput(dpy, (Window)target, StructureNotifyMask);
        XSync(dpy, False);
        const double at = send_input(click, key);
        for (;;) {
            XEvent e;
            next_event(&e, at + deadline);
            if ((e.type == UnmapNotify && e.xunmap.window == (Window)target) ||
                (e.type == DestroyNotify && e.xdestroywindow.window == (Window)target))
                break;
        }
        printf("closed_ms=%.1f\n", now_ms() - at);
        return 0;
    }
    usage();
    return 2;
}
