#pragma once

#include <QString>
#include <QStringList>

// Why a step on a file could not be done, or was done another way: a code
// and the values its sentence needs. The photo, signing and render layers
// never build sentences; the windows and the command line turn a Problem
// into words (texts/ProblemText), in the user's language.
struct Problem
{
    enum class Code
    {
        None,

        // Reading a picture
        FileMissing,
        FileEmpty,
        FileTooLarge,    // too large to be a picture at all
        ReadDenied,
        ReadFailed,
        NotAPicture,     // or a format we do not read
        Truncated,
        Damaged,
        PictureTooLarge, // values: width, height
        NoMemoryToLoad,
        HeifUnsupported, // a HEIF whose coding or features we cannot decode

        // Listing what to sign
        NameNotUtf8,
        FolderNameNotUtf8,
        LinkLoop,
        LinkBroken,
        AccessDenied,
        IsAFolder,
        NotARegularFile,
        FolderUnreadable,
        SameCopyName,    // values: the other picture's name
        FolderHasNoPictures,
        NothingToSign,
        BatchRunning,

        // Where copies go
        OutputFolderIsLink,
        OutputFolderNotAFolder,
        OutputFolderCannotCreate,
        CopyIsLink,
        CopyNotARegularFile,
        CopyOverSource,
        CopyExists,      // skipped, not failed
        ReportOverSource,
        ReportIsLink,
        ReportNotARegularFile,

        // Writing a copy (the file's name in Problem::file)
        SaveNoName,
        SaveNoPicture,
        SaveIsFolder,
        SaveNoMemory,
        SaveEncodeFailed,
        SaveSignFailed,
        SaveDiskFull,
        SaveFolderMissing,
        SaveDenied,
        SaveCannotCreate,
        SaveWriteError,

        // Signing
        NoMemoryToSign,
        Clipped,         // written, but the signature does not show whole

        // Why a faithful copy could not be made (a note: the copy is
        // written the normal way)
        FaithfulNotJpeg,
        FaithfulArithmetic,
        FaithfulPrecision, // values: bits per sample
        FaithfulLossless,
        FaithfulCmyk,
        FaithfulColourSpace,
        FaithfulSampling,
        FaithfulTooLarge,
        FaithfulUnreadable,
        FaithfulDamaged,
        FaithfulNoMemory,
        FaithfulFrame,
        FaithfulCodesMissing, // the kept tables cannot code every block
        FaithfulResized,      // a smaller copy is coded afresh

        // Metadata (a warning: the copy is written)
        MetadataDamaged,
        MetadataPartlyKept,

        // The signature's design
        LogoMissing,      // the logo's file in Problem::file
        LogoUnreadable,
        LogoTooLarge,     // values: width, height, the largest side allowed
        FieldUnknown,     // values: the fields the text names that do not exist
        FieldsMissing,    // a warning; values: the fields the photo lacks
        PresetMissing,    // values: the preset's name
        PresetUnreadable, // the file in Problem::file
    };

    Problem() = default;
    Problem(Code code, const QString &file = QString(), const QStringList &values = {})
        : code(code), file(file), values(values)
    {
    }

    Code code = Code::None;
    // The file or folder concerned, as given (shown to the user).
    QString file;
    // Numbers and names the sentence needs; never words.
    QStringList values;

    explicit operator bool() const { return code != Code::None; }
    bool operator==(const Problem &other) const = default;
};

// How a step on a file went: what stopped it, what it could not keep, and
// why it was done another way than asked. Any of them may be empty.
struct Outcome
{
    Problem error;
    Problem warning;
    Problem note;

    bool ok() const { return !error; }
};
