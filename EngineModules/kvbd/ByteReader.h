#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvbd {

// Big-endian reads that fail instead of running past the data.
class ByteReader
{
public:
    ByteReader(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    bool seek(uint64_t nPos)
    {
        if (nPos > m_nSize)
            return false;
        m_nPos = static_cast<size_t>(nPos);
        return true;
    }
    size_t pos() const { return m_nPos; }
    size_t left() const { return m_nSize - m_nPos; }
    bool skip(size_t n)
    {
        if (n > left())
            return false;
        m_nPos += n;
        return true;
    }
    bool u8(uint32_t* pValue) { return number(1, pValue); }
    bool u16(uint32_t* pValue) { return number(2, pValue); }
    bool u32(uint32_t* pValue) { return number(4, pValue); }
    bool text(size_t n, std::string* pText)
    {
        if (n > left())
            return false;
        pText->assign(reinterpret_cast<const char*>(m_pData + m_nPos), n);
        m_nPos += n;
        return true;
    }

private:
    bool number(size_t nBytes, uint32_t* pValue)
    {
        if (nBytes > left())
            return false;
        uint32_t nValue = 0;
        for (size_t i = 0; i < nBytes; ++i)
            nValue = (nValue << 8) | m_pData[m_nPos + i];
        m_nPos += nBytes;
        *pValue = nValue;
        return true;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

} // namespace kvbd
