#pragma once

#include <QList>
#include <QString>

// The audio track, subtitle track and stereo mode chosen for the media the
// user adjusted last, applied again when the same path is opened.
struct MediaRecord
{
    static constexpr int kNotStored = -2;

    int m_nChannelIndex = kNotStored;  // engine stereo-mode value
    int m_nAudioIndex = kNotStored;    // audio track id
    int m_nSubtitleIndex = kNotStored; // subtitle track id
    QString m_strFile;                 // the path as it was opened
};

// The list in memory, read from and written to "medialist.xml". The most
// recently changed record is first; a new path is appended at the end, and
// when exactly ten records were held the first one makes room for it.
class MediaList
{
public:
    static constexpr int kCapacity = 10;

    // Replaces the list with the file's records. A missing file gives an
    // empty list; one that cannot be read or parsed too, and it is then set
    // aside before the next save replaces it. False only for the latter.
    bool load(const QString& strListFile);
    // Writes the list through the template: its first "FilePath" element
    // carries the first record, copies of it appended to the document
    // element the others. Nothing is written for an empty list or an
    // unusable template. The old file is replaced only by a complete one.
    bool save(const QString& strListFile, const QString& strTemplateFile) const;
    // The last save had a list to write and the file could not take it (a
    // full disk, no permission); the records stay in memory.
    bool writeFailed() const { return m_bWriteFailed; }

    const MediaRecord* find(const QString& strFile) const;
    void setAudioIndex(const QString& strFile, int nValue);
    void setChannelIndex(const QString& strFile, int nValue);
    void setSubtitleIndex(const QString& strFile, int nValue);

    int size() const { return m_listRecords.size(); }
    bool isEmpty() const { return m_listRecords.isEmpty(); }
    const MediaRecord& at(int nIndex) const { return m_listRecords.at(nIndex); }

    // The list file in the application data folder, and the template
    // installed beside the program.
    static QString defaultListFile();
    static QString defaultTemplateFile();

private:
    MediaRecord& recordFor(const QString& strFile);

    QList<MediaRecord> m_listRecords;
    // The file read last was damaged: keep it aside instead of replacing it.
    mutable QString m_strDamagedFile;
    mutable bool m_bWriteFailed = false;
};

// The process-wide list, loaded from defaultListFile() on the first call.
MediaList* mediaList();
// Saves the process-wide list (if it was ever used) to the default files.
bool saveMediaList();
// The process-wide list's last save could not be written.
bool mediaListWriteFailed();
// Deletes the process-wide list; the next mediaList() loads it again.
void freeMediaList();
