// Watches the screen for the frame numbers that the bench's clips carry in
// their bottom band, and sends keys and clicks through XTest. Commands on
// stdin, one per line; answers on stdout, one per line, with CLOCK_MONOTONIC
// nanoseconds (the clock Python's time.monotonic_ns reads).
//
//   wait LO HI TIMEOUT_MS   first code in [LO, HI] on screen: "ok NS CODE" or "timeout"
//   distinct SECONDS        "ok N CHANGES CODES": picture changes and distinct codes seen
//   codes SECONDS           "ok N": distinct codes only
//   key KEYSYM              "ok NS" (time the press was sent)
//   click X Y               "ok NS"
//   move X Y                "ok NS"
//   now                     "ok NS CODE" (the code on screen now, -1 for none)
//   quit
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static Display* g_pDisplay;
static Window g_root;
static XImage* g_pImage;
static XShmSegmentInfo g_shm;
static int g_nWidth, g_nHeight;

static long long nowNs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void grab(void)
{
    XShmGetImage(g_pDisplay, g_root, g_pImage, 0, 0, AllPlanes);
}

static inline void pixel(int x, int y, int* r, int* g, int* b)
{
    const uint32_t v =
        *(const uint32_t*)(g_pImage->data + (size_t)y * g_pImage->bytes_per_line + (size_t)x * 4);
    *r = (v >> 16) & 0xff;
    *g = (v >> 8) & 0xff;
    *b = v & 0xff;
}

static inline int isWhite(int x, int y)
{
    int r, g, b;
    pixel(x, y, &r, &g, &b);
    return r > 200 && g > 200 && b > 200;
}

// The band: a white guard line over the whole picture width, 16 bits below
// it (12 bits of the code, then the complement of its low 4 bits).
// Returns the code, -1 when none is readable. Also gives a hash of the
// picture above the band.
static int readCode(uint64_t* pHash)
{
    int nBestRun = 0, nBestY = -1, nBestLeft = 0;
    for (int y = g_nHeight - 1; y >= 0; y -= 1) {
        int nRun = 0, nLeft = 0;
        for (int x = 0; x < g_nWidth; x += 2) {
            if (isWhite(x, y)) {
                if (nRun == 0)
                    nLeft = x;
                nRun += 2;
                if (nRun > nBestRun) {
                    nBestRun = nRun;
                    nBestY = y;
                    nBestLeft = nLeft;
                }
            } else {
                nRun = 0;
            }
        }
        if (nBestRun >= 96 && nBestY - y > 8)
            break;
    }
    if (nBestRun < 96)
        return -1;
    // nBestY is the guard's bottom-most row found first from below.
    const double fScale = nBestRun / 1920.0;
    // Band in picture units (1920 wide): guard 12 high, bits 40 high below a gap of 4.
    const int yBits = nBestY + (int)(4 * fScale + 20 * fScale) + 1;
    if (yBits >= g_nHeight)
        return -1;
    int nBits = 0;
    for (int k = 0; k < 16; ++k) {
        const int x = nBestLeft + (int)((k + 0.5) * nBestRun / 16.0);
        int r, g, b;
        pixel(x, yBits, &r, &g, &b);
        if ((r + g + b) / 3 > 128)
            nBits |= 1 << k;
    }
    const int nCode = nBits & 0xfff;
    if (((~nCode) & 0xf) != ((nBits >> 12) & 0xf))
        return -1;
    if (pHash) {
        uint64_t h = 1469598103934665603ULL;
        const int nTop = nBestY - (int)(200 * fScale);
        for (int y = nTop > 0 ? nTop : 0; y < nBestY - (int)(14 * fScale); y += 3)
            for (int x = nBestLeft; x < nBestLeft + nBestRun; x += 3) {
                int r, g, b;
                pixel(x, y, &r, &g, &b);
                h = (h ^ (uint64_t)(r | g << 8 | b << 16)) * 1099511628211ULL;
            }
        *pHash = h;
    }
    return nCode;
}

static void fakeKey(const char* pszName)
{
    const KeySym sym = XStringToKeysym(pszName);
    const KeyCode code = XKeysymToKeycode(g_pDisplay, sym);
    const long long t = nowNs();
    XTestFakeKeyEvent(g_pDisplay, code, True, 0);
    XTestFakeKeyEvent(g_pDisplay, code, False, 0);
    XFlush(g_pDisplay);
    printf("ok %lld\n", t);
}

int main(void)
{
    g_pDisplay = XOpenDisplay(NULL);
    if (!g_pDisplay || !XShmQueryExtension(g_pDisplay)) {
        fprintf(stderr, "framewatch: no display with MIT-SHM\n");
        return 1;
    }
    g_root = DefaultRootWindow(g_pDisplay);
    XWindowAttributes attrs;
    XGetWindowAttributes(g_pDisplay, g_root, &attrs);
    g_nWidth = attrs.width;
    g_nHeight = attrs.height;
    g_pImage = XShmCreateImage(g_pDisplay, attrs.visual, (unsigned)attrs.depth, ZPixmap, NULL, &g_shm,
                               (unsigned)g_nWidth, (unsigned)g_nHeight);
    g_shm.shmid = shmget(IPC_PRIVATE, (size_t)g_pImage->bytes_per_line * (size_t)g_nHeight, IPC_CREAT | 0600);
    g_shm.shmaddr = g_pImage->data = shmat(g_shm.shmid, NULL, 0);
    g_shm.readOnly = False;
    XShmAttach(g_pDisplay, &g_shm);
    XSync(g_pDisplay, False);
    shmctl(g_shm.shmid, IPC_RMID, NULL);
    setvbuf(stdout, NULL, _IOLBF, 0);

    char szLine[256];
    while (fgets(szLine, sizeof szLine, stdin)) {
        char szCmd[32] = "";
        long long a = 0, b = 0, c = 0;
        char szArg[64] = "";
        sscanf(szLine, "%31s", szCmd);
        if (!strcmp(szCmd, "wait") && sscanf(szLine, "%*s %lld %lld %lld", &a, &b, &c) == 3) {
            const long long tEnd = nowNs() + c * 1000000LL;
            int bDone = 0;
            while (nowNs() < tEnd) {
                grab();
                const long long t = nowNs();
                const int nCode = readCode(NULL);
                if (nCode >= a && nCode <= b) {
                    printf("ok %lld %d\n", t, nCode);
                    bDone = 1;
                    break;
                }
            }
            if (!bDone)
                printf("timeout\n");
        } else if ((!strcmp(szCmd, "distinct") || !strcmp(szCmd, "codes")) &&
                   sscanf(szLine, "%*s %lld", &a) == 1) {
            static unsigned char seen[4096];
            memset(seen, 0, sizeof seen);
            int nCodes = 0, nChanges = 0;
            uint64_t nLast = 0;
            const long long tEnd = nowNs() + a * 1000000000LL;
            while (nowNs() < tEnd) {
                grab();
                uint64_t h = 0;
                const int nCode = readCode(&h);
                if (nCode < 0)
                    continue;
                if (!seen[nCode]) {
                    seen[nCode] = 1;
                    ++nCodes;
                }
                if (h != nLast) {
                    ++nChanges;
                    nLast = h;
                }
            }
            printf("ok %d %d\n", nChanges, nCodes);
        } else if (!strcmp(szCmd, "key") && sscanf(szLine, "%*s %63s", szArg) == 1) {
            fakeKey(szArg);
        } else if ((!strcmp(szCmd, "click") || !strcmp(szCmd, "move")) &&
                   sscanf(szLine, "%*s %lld %lld", &a, &b) == 2) {
            XTestFakeMotionEvent(g_pDisplay, -1, (int)a, (int)b, 0);
            XSync(g_pDisplay, False);
            const long long t = nowNs();
            if (!strcmp(szCmd, "click")) {
                XTestFakeButtonEvent(g_pDisplay, 1, True, 0);
                XTestFakeButtonEvent(g_pDisplay, 1, False, 0);
            }
            XFlush(g_pDisplay);
            printf("ok %lld\n", t);
        } else if (!strcmp(szCmd, "now")) {
            grab();
            printf("ok %lld %d\n", nowNs(), readCode(NULL));
        } else if (!strcmp(szCmd, "shot") && sscanf(szLine, "%*s %63s", szArg) == 1) {
            grab();
            FILE* f = fopen(szArg, "wb");
            if (f) {
                fprintf(f, "P6\n%d %d\n255\n", g_nWidth, g_nHeight);
                for (int y = 0; y < g_nHeight; ++y)
                    for (int x = 0; x < g_nWidth; ++x) {
                        int r, g, bl;
                        pixel(x, y, &r, &g, &bl);
                        fputc(r, f);
                        fputc(g, f);
                        fputc(bl, f);
                    }
                fclose(f);
            }
            printf("ok\n");
        } else if (!strcmp(szCmd, "quit")) {
            break;
        } else {
            printf("error\n");
        }
    }
    XShmDetach(g_pDisplay, &g_shm);
    shmdt(g_shm.shmaddr);
    XCloseDisplay(g_pDisplay);
    return 0;
}
