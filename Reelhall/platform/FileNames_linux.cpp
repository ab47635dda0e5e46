/*
 * Provides a text codec that turns any byte string into a QString and back without loss, and
 * installs it as Qt's locale codec. Decoding takes each valid UTF-8 sequence as its character and
 * each byte outside one as a lone low surrogate; encoding reverses both. This works only because
 * the validator rejects encoded surrogates, so an escape cannot be mistaken for decoded text.
 */
#include "FileNames.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextCodec>

namespace {

constexpr ushort kEscapeBase = 0xDC00;
constexpr int kUtf8Mib = 106;

// Length of the valid UTF-8 sequence at p (at most nLeft bytes), 0 when the
// bytes there are no complete valid sequence; the code point in nCode.
int validSequence(const uchar* p, int nLeft, uint& nCode)
{
    const uchar c = p[0];
    int nLength = 0;
    uint nMin = 0;
    if (c < 0x80) {
        nCode = c;
        return 1;
    }
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed U+10FFFF; like stray
    // continuation bytes, they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2;
        nCode = c & 0x1F;
        nMin = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3;
        nCode = c & 0x0F;
        nMin = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4;
        nCode = c & 0x07;
        nMin = 0x10000;
    } else {
        return 0;
    }
    if (nLeft < nLength)
        return 0;
    for (int i = 1; i < nLength; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    // Overlong forms are refused because they would encode back shorter: E0 80 AF yields 0x2F,
    // below the 0x800 minimum for three bytes. Surrogates are refused because ED B2 80 would yield
    // U+DC80, the escape for the single byte 80.
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return 0;
    return nLength;
}

class FileNameCodec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 (file names as bytes)"); }
    // Differs from 106, so installFileNameCodec() does not take this codec for Qt's own UTF-8 one.
    int mibEnum() const override { return -106; }

protected:
    QString convertToUnicode(const char* pIn, int nLength, ConverterState* pState) const override
    {
        // Whole names are converted at once; a sequence cut by a chunked
        // caller shows as escaped bytes, which still encode back unchanged.
        Q_UNUSED(pState)
        QString strOut;
        strOut.reserve(nLength);
        const auto* p = reinterpret_cast<const uchar*>(pIn);
        int i = 0;
        while (i < nLength) {
            uint nCode = 0;
            const int nSeq = validSequence(p + i, nLength - i, nCode);
            if (nSeq == 0) {
                // ASCII is always valid, so only bytes from 80 up get here: E9 becomes U+DCE9.
                // Just one byte is consumed, so a valid character right after it is still
                // recognised.
                strOut.append(QChar(ushort(kEscapeBase + p[i])));
                ++i;
                continue;
            }
            if (nCode >= 0x10000) {
                strOut.append(QChar(QChar::highSurrogate(nCode)));
                strOut.append(QChar(QChar::lowSurrogate(nCode)));
            } else {
                strOut.append(QChar(ushort(nCode)));
            }
            i += nSeq;
        }
        return strOut;
    }

    QByteArray convertFromUnicode(const QChar* pIn, int nLength, ConverterState* pState) const override
    {
        Q_UNUSED(pState)
        QByteArray baOut;
        // Three bytes per UTF-16 unit is the upper bound; a surrogate pair needs four bytes for
        // two units.
        baOut.reserve(nLength * 3);
        auto appendCode = [&baOut](uint nCode) {
            if (nCode < 0x80) {
                baOut.append(char(nCode));
            } else if (nCode < 0x800) {
                baOut.append(char(0xC0 | (nCode >> 6)));
                baOut.append(char(0x80 | (nCode & 0x3F)));
            } else if (nCode < 0x10000) {
                baOut.append(char(0xE0 | (nCode >> 12)));
                baOut.append(char(0x80 | ((nCode >> 6) & 0x3F)));
                baOut.append(char(0x80 | (nCode & 0x3F)));
            } else {
                baOut.append(char(0xF0 | (nCode >> 18)));
                baOut.append(char(0x80 | ((nCode >> 12) & 0x3F)));
                baOut.append(char(0x80 | ((nCode >> 6) & 0x3F)));
                baOut.append(char(0x80 | (nCode & 0x3F)));
            }
        };
        for (int i = 0; i < nLength; ++i) {
            const ushort u = pIn[i].unicode();
            // Pairs must be tested before escapes, because a pair's low half can lie in the escape
            // range: U+1F480 is D83D DC80, and its second unit alone would be written as byte 80.
            if (QChar::isHighSurrogate(u) && i + 1 < nLength && QChar::isLowSurrogate(pIn[i + 1].unicode())) {
                appendCode(QChar::surrogateToUcs4(u, pIn[i + 1].unicode()));
                ++i;
            } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
                baOut.append(char(u - kEscapeBase));
            } else if (QChar::isSurrogate(u)) {
                // A lone surrogate outside the escape range does not come from convertToUnicode()
                // and has no byte to return to.
                baOut.append('?');
            } else {
                appendCode(u);
            }
        }
        return baOut;
    }
};

} // namespace

namespace Platform {

void installFileNameCodec()
{
    QTextCodec* pCurrent = QTextCodec::codecForLocale();
    // On a repeated call the current codec is the one installed here, whose MIB of -106 ends the
    // call at this test.
    if (!pCurrent || pCurrent->mibEnum() != kUtf8Mib)
        return;
    // Qt keeps every codec made for the life of the process.
    static QTextCodec* s_pCodec = new FileNameCodec;
    QTextCodec::setCodecForLocale(s_pCodec);
}

} // namespace Platform
