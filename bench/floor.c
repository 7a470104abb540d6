/* The floor: a plain C program that replays a reference run of dukeinit
 * with as few system calls as the run's files and screen allow. It knows
 * no file's format and shares no code with the kit: bench/run records the
 * reference run (the calls dukeinit made on the game's files and the
 * screen, with their bytes, under strace) into a replay, and the floor makes
 * the same calls again from it. A new game file needs no change here.
 *
 *   floor REPLAY
 *
 * The replay is a list of steps, each a line and, for a write, its bytes:
 *   o SLOT r|w NAME   open NAME in the current folder to read, or to write
 *                     (created, emptied); SLOT is the reference run's
 *                     descriptor, which later steps name
 *   w SLOT N          N bytes follow the line: one write of them
 *   r SLOT N          one read of up to N bytes (the reference run's reads
 *                     of the map source, as far as it read)
 *   c SLOT            close
 *   s N               N bytes follow the line: one write to the screen
 *
 * What it keeps, because the files and the screen need it: every open,
 * write, read and close of the reference run (one write per record, as
 * dukeinit's are unbuffered; the text file's writes as its buffer made
 * them); the screen's writes as dukeinit made them, one per run of lines
 * with no other work between them, on /dev/tty when there is one (the
 * terminal taken out of echo, so a typed key does not disturb the screen,
 * and put back at the end) and else on standard error; the locale read
 * (which decides dukeinit's box characters) and the local date
 * (localtime_r reads the time zone file once); the interrupt key (SIGINT),
 * noticed after each screen write; SIGXFSZ and SIGPIPE ignored.
 * What it leaves out, as the files and the screen do not need it: the
 * terminal restore on SIGTERM, SIGHUP and a crash, and dukeinit's look at
 * whether the map source is a FIFO. A failed call ends it with status 1 and
 * one line: the benchmark runs only the successful path.
 *
 * Reading the replay costs it three calls dukeinit does not make (open,
 * read, close). */
#define _DEFAULT_SOURCE /* ECHOCTL */
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t interrupted;
static void onInterrupt(int signal) {
  (void)signal;
  interrupted = 1;
}

/* ---- the console ---- */

static int tty = -1;
static struct termios found;

static void restoreTerminal(void) {
  if (tty >= 0) tcsetattr(tty, TCSANOW, &found);
}

static void endProgram(int status) {
  restoreTerminal();
  exit(status);
}

static void fail(const char* what, const char* name) {
  char line[256];
  const int n = snprintf(line, sizeof line, "floor: %s %s: %s\n", what, name, strerror(errno));
  if (write(STDERR_FILENO, line, (size_t)n) < 0) { /* nowhere to say it */
  }
  endProgram(1);
}

static void startConsole(void) {
  if (setlocale(LC_CTYPE, "") != NULL) (void)nl_langinfo(CODESET);
  tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return;
  if (tcgetattr(tty, &found) != 0) {
    close(tty);
    tty = -1;
    return;
  }
  struct winsize size;
  (void)ioctl(tty, TIOCGWINSZ, &size);
  struct termios mode = found;
  mode.c_lflag &= ~(tcflag_t)(ICANON | ECHO | ECHOCTL | IEXTEN);
  mode.c_lflag |= ISIG | NOFLSH;
  mode.c_iflag &= ~(tcflag_t)(IXON | ICRNL | INLCR | IGNCR);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(tty, TCSANOW, &mode);
}

/* One write of the screen's bytes; the interrupt is noticed after it. */
static void showScreen(const char* bytes, size_t n) {
  const int fd = tty >= 0 ? tty : STDERR_FILENO;
  size_t done = 0;
  while (done < n) {
    const ssize_t written = write(fd, bytes + done, n - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += (size_t)written;
  }
  if (interrupted) {
    if (tty >= 0) tcflush(tty, TCIFLUSH);
    endProgram(255);
  }
}

/* ---- the replay ---- */

static char replay[1 << 20];
static size_t replayLength, at;

static void readReplay(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("cannot open", path);
  const ssize_t n = read(fd, replay, sizeof replay);
  if (n < 0) fail("cannot read", path);
  if ((size_t)n == sizeof replay) {
    errno = EFBIG;
    fail("too long a replay:", path);
  }
  replayLength = (size_t)n;
  close(fd);
}

/* The next line of the replay, its line end made a NUL; NULL at the end. */
static char* nextLine(void) {
  if (at >= replayLength) return NULL;
  char* line = replay + at;
  char* end = memchr(line, '\n', replayLength - at);
  if (end == NULL) {
    errno = EINVAL;
    fail("a step without its line end in", "the replay");
  }
  *end = '\0';
  at = (size_t)(end - replay) + 1;
  return line;
}

/* The N bytes after a step's line. */
static const char* payload(size_t n) {
  if (n > replayLength - at) {
    errno = EINVAL;
    fail("a step's bytes cut short in", "the replay");
  }
  const char* bytes = replay + at;
  at += n;
  return bytes;
}

enum { kSlots = 64 };
static int fds[kSlots];
static char names[kSlots][64];

static int slotOf(long slot) {
  if (slot < 0 || slot >= kSlots) {
    errno = EINVAL;
    fail("a slot out of range in", "the replay");
  }
  return (int)slot;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    (void)fputs("usage: floor REPLAY\n", stderr);
    return 2;
  }
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  struct sigaction interrupt;
  memset(&interrupt, 0, sizeof interrupt);
  interrupt.sa_handler = onInterrupt;
  sigaction(SIGINT, &interrupt, NULL);
  readReplay(argv[1]);
  startConsole();
  {
    const time_t now = time(NULL);
    struct tm local;
    (void)localtime_r(&now, &local);
  }
  for (char* line; (line = nextLine()) != NULL;) {
    char* rest = line + 1;
    switch (line[0]) {
      case 'o': {
        const int slot = slotOf(strtol(rest, &rest, 10));
        const int writing = rest[1] == 'w';
        snprintf(names[slot], sizeof names[slot], "%s", rest + 3);
        fds[slot] = open(names[slot],
                         writing ? O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY
                                 : O_RDONLY | O_CLOEXEC | O_NOCTTY,
                         0666);
        if (fds[slot] < 0) fail("cannot open", names[slot]);
        break;
      }
      case 'w': {
        const int slot = slotOf(strtol(rest, &rest, 10));
        const size_t n = strtoul(rest, NULL, 10);
        const ssize_t written = write(fds[slot], payload(n), n);
        if (written < 0) fail("cannot write", names[slot]);
        if ((size_t)written != n) {
          errno = ENOSPC;
          fail("cannot write all of", names[slot]);
        }
        break;
      }
      case 'r': {
        const int slot = slotOf(strtol(rest, &rest, 10));
        static char scratch[65536];
        size_t n = strtoul(rest, NULL, 10);
        if (n > sizeof scratch) n = sizeof scratch;
        if (read(fds[slot], scratch, n) < 0) fail("cannot read", names[slot]);
        break;
      }
      case 'c': {
        const int slot = slotOf(strtol(rest, NULL, 10));
        if (close(fds[slot]) != 0) fail("cannot close", names[slot]);
        break;
      }
      case 's': {
        const size_t n = strtoul(rest, NULL, 10);
        showScreen(payload(n), n);
        break;
      }
      default:
        errno = EINVAL;
        fail("an unknown step in", "the replay");
    }
  }
  endProgram(0);
}
