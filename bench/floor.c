/* The floor: a plain C program that writes the same game files as dukeinit,
 * byte for byte, with as few system calls as the files and the screen
 * allow. It shares no code with the kit on purpose; the benchmark compares
 * the two.
 *
 * What it keeps, because the files and the screen need it:
 *   - one open and one close per file; one write per record (records are
 *     unbuffered); NEWS.DAT through a 128-byte buffer (written when full and
 *     at the flush); MAPDATA.DAT read 128 bytes at a time, only as far as the
 *     fourteen lines need;
 *   - the console: /dev/tty when there is one (size, and keys without echo so
 *     a typed key or the interrupt does not disturb the screen; a line end
 *     is LF alone when the terminal adds the CR itself), else the
 *     screen's lines as plain text on standard error, as dukeinit does
 *     headless; the locale decides between UTF-8 and ASCII box characters;
 *   - the interrupt key (SIGINT), noticed after each screen output;
 *     SIGXFSZ and SIGPIPE ignored, so a file size limit fails a write and a
 *     closed standard output does not change the exit code;
 *   - the screen reaches the display before each file step that follows it,
 *     and before the program ends: one write per run of screen lines with no
 *     other work between them (three in all).
 *   - the local date (localtime_r reads the time zone file once).
 * What it leaves out, as the files and the screen do not need it: the terminal
 * restore on SIGTERM, SIGHUP and a crash, and the kit's look at whether the
 * map source is a FIFO (which it reads with a wait the interrupt can end).
 * Its failure codes are a short version of the kit's table: the benchmark
 * runs only the successful path. */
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
static int columns = 80;
static int unicode;
static char pending[4096];
static size_t pendingLength;
static int column = 1;
static int driverAddsReturn; /* the terminal turns LF into CR LF itself */

static void flushScreen(void);

static void put(const char* bytes, size_t n) {
  if (pendingLength + n > sizeof pending) flushScreen(); /* only on a very narrow terminal */
  memcpy(pending + pendingLength, bytes, n);
  pendingLength += n;
}

static void flushScreen(void) {
  const int fd = tty >= 0 ? tty : STDERR_FILENO;
  size_t done = 0;
  while (done < pendingLength) {
    const ssize_t n = write(fd, pending + done, pendingLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (size_t)n;
  }
  pendingLength = 0;
}

static void restoreTerminal(void) {
  if (tty >= 0) tcsetattr(tty, TCSANOW, &found);
}

static void lineEnd(void) {
  if (tty >= 0 && !driverAddsReturn) put("\r", 1);
  put("\n", 1);
  column = 1;
}

/* Code page 437 as the locale shows it: only the box characters and ASCII
 * occur in the floor's lines. */
static void glyph(unsigned char code) {
  static const struct {
    unsigned char code;
    const char* utf8;
    char ascii;
  } box[] = {{218, "\xE2\x94\x8C", '+'}, {191, "\xE2\x94\x90", '+'}, {192, "\xE2\x94\x94", '+'},
             {217, "\xE2\x94\x98", '+'}, {196, "\xE2\x94\x80", '-'}, {179, "\xE2\x94\x82", '|'}};
  const char c = (char)code;
  if (code < 0x80) {
    put(&c, 1);
  } else {
    for (size_t i = 0; i < sizeof box / sizeof box[0]; ++i) {
      if (box[i].code == code) {
        if (unicode) {
          put(box[i].utf8, 3);
        } else {
          put(&box[i].ascii, 1);
        }
      }
    }
  }
  if (column < columns) {
    ++column;
  } else {
    lineEnd(); /* a DOS console wraps at once */
  }
}

static void screenLine(const char* text) {
  for (; *text != '\0'; ++text) glyph((unsigned char)*text);
  lineEnd();
}

/* 9 blanks, the left border, 62 characters of inside (the text, then the
 * fill), the right border. */
static void bannerLine(unsigned char left, const char* inside, unsigned char fill,
                       unsigned char right) {
  for (int i = 0; i < 9; ++i) glyph(' ');
  glyph(left);
  int n = 0;
  for (; inside[n] != '\0'; ++n) glyph((unsigned char)inside[n]);
  for (; n < 62; ++n) glyph(fill);
  glyph(right);
  lineEnd();
}

static void endProgram(int status) {
  flushScreen();
  restoreTerminal();
  exit(status);
}

/* After each run of screen output: the point at which the interrupt key is
 * noticed. */
static void showScreen(void) {
  flushScreen();
  if (interrupted) {
    if (tty >= 0) tcflush(tty, TCIFLUSH);
    put("^C", 2);
    lineEnd();
    endProgram(255);
  }
}

static void startConsole(void) {
  if (setlocale(LC_CTYPE, "") != NULL) {
    const char* codeset = nl_langinfo(CODESET);
    unicode = codeset != NULL && (strcmp(codeset, "UTF-8") == 0 || strcmp(codeset, "utf8") == 0);
  }
  tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return;
  if (tcgetattr(tty, &found) != 0) {
    close(tty);
    tty = -1;
    return;
  }
  driverAddsReturn = (found.c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR);
  struct winsize size;
  if (ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) columns = size.ws_col;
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

/* ---- files and the failure stop ---- */

static int codeFor(int error, int reading) {
  switch (error) {
    case ENOENT:
      return reading ? 2 : 3;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return 5;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return 101;
    default:
      return error > 0 && error < 256 ? error : 162;
  }
}

static void runError(int code, int where) {
  flushScreen();
  char report[64];
  const int n =
      snprintf(report, sizeof report, "Runtime error %03d at F100:%04X.\r\n", code, where);
  if (write(STDOUT_FILENO, report, (size_t)n) < 0) { /* nowhere to report to */
  }
  endProgram(code);
}

static int createFile(const char* name, int where) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) runError(codeFor(errno, 0), where);
  return fd;
}

static void writeBytes(int fd, const unsigned char* bytes, size_t n, int where) {
  const ssize_t written = write(fd, bytes, n);
  if (written < 0) runError(codeFor(errno, 0), where);
  if ((size_t)written != n) runError(101, where);
}

static void closeFile(int fd, int where) {
  if (close(fd) != 0) runError(codeFor(errno, 0), where);
}

static void put16(unsigned char* r, int at, int value) {
  r[at] = (unsigned char)(value & 0xFF);
  r[at + 1] = (unsigned char)((value >> 8) & 0xFF);
}

static void putText(unsigned char* r, int at, const char* text, size_t length) {
  r[at] = (unsigned char)length;
  memcpy(r + at + 1, text, length);
}

/* ---- the map source, read as the kit's text files are ---- */

static int source = -1;
static unsigned char sourceBuffer[128];
static size_t sourceUsed, sourceNext;
static int sourceAtEnd;

static int peekSource(unsigned char* c) {
  if (sourceNext == sourceUsed && !sourceAtEnd) {
    const ssize_t n = read(source, sourceBuffer, sizeof sourceBuffer);
    if (n < 0) runError(codeFor(errno, 1), 0x40);
    sourceUsed = (size_t)n;
    sourceNext = 0;
    if (n == 0) sourceAtEnd = 1;
  }
  if (sourceNext == sourceUsed) return 0;
  *c = sourceBuffer[sourceNext];
  return 1;
}

/* Up to 44 characters; the line ends at CR (and one LF after it); 0x1A and
 * the end of the file end the data. */
static size_t readMapLine(unsigned char* line) {
  size_t length = 0;
  unsigned char c;
  while (length < 44) {
    if (!peekSource(&c) || c == 0x0D || c == 0x1A) break;
    ++sourceNext;
    line[length++] = c;
  }
  for (;;) {
    if (!peekSource(&c) || c == 0x1A) return length;
    ++sourceNext;
    if (c == 0x0D) break;
  }
  if (peekSource(&c) && c == 0x0A) ++sourceNext;
  return length;
}

int main(void) {
  struct sigaction ignore, interrupt;
  memset(&ignore, 0, sizeof ignore);
  memset(&interrupt, 0, sizeof interrupt);
  ignore.sa_handler = SIG_IGN;
  interrupt.sa_handler = onInterrupt;
  sigaction(SIGXFSZ, &ignore, NULL);
  sigaction(SIGPIPE, &ignore, NULL);
  sigaction(SIGINT, &interrupt, NULL);
  startConsole();

  /* GLOB.DAT: the default settings. */
  {
    static const int numbers[] = {50, 1000, 1, 40, 1000, 0, 3, 10, 1, 3, 1, 1, 3};
    unsigned char r[82] = {0};
    for (int i = 0; i < 13; ++i) put16(r, 2 * i, numbers[i]);
    put16(r, 26, 100); /* the 32-bit fields: upper halves stay 0 */
    put16(r, 30, 25);
    put16(r, 34, 1000);
    r[81] = 1;
    const int fd = createFile("GLOB.DAT", 0x01);
    writeBytes(fd, r, sizeof r, 0x02);
    closeFile(fd, 0x03);
  }

  if (tty >= 0) put("\x1b[H\x1b[2J", 7);
  column = 1;
  bannerLine(218, "", 196, 191);
  bannerLine(179, "             DUKEDOMSTRIFE GAME INITIALIZER", ' ', 179);
  bannerLine(179, " The game initializer automatically sets default values for", ' ', 179);
  bannerLine(179, " the DUKEDOMSTRIFE Game.  To set custom values you must use", ' ', 179);
  bannerLine(179, " use the DUKEDIT program instead.", ' ', 179);
  bannerLine(192, "", 196, 217);
  screenLine("");
  screenLine("Please hold.......Initializing Files.....");
  showScreen();

  closeFile(createFile("PLAYER.DAT", 0x10), 0x11);

  static const struct {
    const char* name;
    int column, row;
  } countries[10] = {{"Brunswick  ", 14, 3}, {"Brandenburg", 24, 3},  {"Pomerania  ", 38, 4},
                     {"Bohemia    ", 41, 9}, {"Bavaria    ", 33, 12}, {"Franconia  ", 21, 13},
                     {"Thuringia  ", 8, 13}, {"Hesse      ", 4, 9},   {"Westphalia ", 5, 4},
                     {"Saxony     ", 20, 8}};
  {
    const int countryFile = createFile("COUNTRY.DAT", 0x20);
    const int messageFile = createFile("MESSAGE.DAT", 0x21);
    for (int n = 0; n < 10; ++n) {
      unsigned char r[95] = {0};
      char alias[16];
      const int aliasLength = snprintf(alias, sizeof alias, "Computer %d", n + 1);
      r[0] = 1;
      putText(r, 1, countries[n].name, 11);
      r[13] = (unsigned char)countries[n].column;
      r[14] = (unsigned char)countries[n].row;
      putText(r, 23, "COMPUTER KING", 13);
      putText(r, 59, alias, (size_t)aliasLength);
      writeBytes(countryFile, r, sizeof r, 0x22);
    }
    closeFile(countryFile, 0x23);
    unsigned char m[653] = {0};
    m[1] = 1;
    put16(m, 38, 1);
    putText(m, 40, "Computer", 8);
    for (int i = 0; i < 20; ++i) writeBytes(messageFile, m, sizeof m, 0x24);
    closeFile(messageFile, 0x25);
  }

  {
    static const int countryCells[10][2] = {{4, 9},   {5, 4},  {8, 13},  {14, 3}, {20, 8},
                                            {21, 13}, {24, 3}, {33, 12}, {38, 4}, {41, 9}};
    static const unsigned char displayCodes[11] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 9, 11};
    const int map = createFile("MAP.DAT", 0x30);
    source = open("MAPDATA.DAT", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source < 0) runError(codeFor(errno, 1), 0x31);
    for (int row = 1; row <= 14; ++row) {
      unsigned char line[44];
      const size_t length = readMapLine(line);
      for (int col = 1; col <= 44; ++col) {
        unsigned char cell[48] = {0};
        const int have = (size_t)col <= length;
        const unsigned char c = have ? line[col - 1] : 0;
        int symbolLength = have;
        unsigned char symbol = c;
        const int mapValue = have && c >= '1' && c <= '9' ? c - '0' : 10;
        int kind = 0;
        for (int n = 0; n < 10; ++n) {
          if (countries[n].column == col && countries[n].row == row) {
            symbol = '^';
            symbolLength = 1;
          }
          if (countryCells[n][0] == col && countryCells[n][1] == row) kind = 2;
        }
        unsigned char displayCode = displayCodes[mapValue];
        if (col == 22 && row == 7) {
          kind = 1;
          symbol = '@';
          symbolLength = 1;
          displayCode = 15;
        }
        cell[0] = 1;
        cell[1] = (unsigned char)mapValue;
        cell[2] = cell[4] = (unsigned char)symbolLength;
        cell[3] = cell[5] = symbolLength ? symbol : 0;
        cell[6] = displayCode;
        cell[7] = (unsigned char)kind;
        writeBytes(map, cell, sizeof cell, 0x32);
      }
    }
    closeFile(source, 0x33);
    closeFile(map, 0x34);
  }

  {
    unsigned char g[116] = {0};
    putText(g, 2, "<NotAvail>", 10);
    g[110] = g[111] = 1;
    const int fd = createFile("GEN.DAT", 0x50);
    writeBytes(fd, g, sizeof g, 0x51);
    closeFile(fd, 0x52);
  }

  screenLine("");
  screenLine("");
  showScreen();

  {
    const int news = createFile("NEWS.DAT", 0x60);
    const time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    static const char stars[] = "***************************************************";
    char text[256];
    const int length = snprintf(
        text, sizeof text, "%s\r\n*********  GAME INITIALIZED ON %d/%d/%d  *********\r\n%s\r\n\r\n",
        stars, local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, stars);
    /* The text file's buffer: 128 bytes reach the file when it fills, the
     * rest at the flush. */
    int done = 0;
    while (length - done >= 128) {
      writeBytes(news, (const unsigned char*)text + done, 128, 0x61);
      done += 128;
    }
    if (done < length)
      writeBytes(news, (const unsigned char*)text + done, (size_t)(length - done), 0x62);
    screenLine("DUKEDOMSTRIFE GAME INITIALIZED");
    screenLine("");
    screenLine("");
    screenLine("");
    showScreen();
    closeFile(news, 0x63);
  }
  endProgram(0);
}
