// A memo file of 50,000 text memos of 300 words each, 500 in each of 100 folders below the
// root, created over two years; element rows and plain-text copies, no formatted content. The
// same on every run. For the benchmarks of the search.
#pragma once

#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace qx::bench {

class FiftyThousandMemos
{
public:
    // Memos has to be a multiple of Folders: fill() starts a folder every Memos / Folders = 500
    // memos.
    static constexpr int Memos = 50000;
    static constexpr int Folders = 100;
    static constexpr int WordsPerMemo = 300;
    static constexpr int Vocabulary = 5000;

    FiftyThousandMemos()
        : path(dir.filePath(QStringLiteral("search.qxr")))
        , vocabulary(makeVocabulary())
    {
        // The copy takes over the permissions of the template, which may be read-only, so the
        // owner's write permission is set before the file is opened for the inserts.
        QFile::copy(QStringLiteral(QX_BIN_DIR "/res/mem.tpl"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        platform::ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        fill();
    }

    // The order of the members matters: path is built from dir, and conn, declared last, closes
    // the file before dir removes the folder.
    QTemporaryDir dir;
    QString path;
    std::vector<QString> vocabulary;
    platform::ado::Connection conn;

private:
    // Pronounceable words of 3 to 10 letters.
    static std::vector<QString> makeVocabulary()
    {
        static const char consonants[] = "bcdfghklmnprstvwz";
        static const char vowels[] = "aeiou";
        // A fixed seed gives the same words in the same order on every run. Duplicates are not
        // filtered out, so the number of distinct words can be below Vocabulary.
        QRandomGenerator random(42);
        std::vector<QString> words;
        words.reserve(Vocabulary);
        while (words.size() < size_t(Vocabulary)) {
            QString w;
            const int length = 3 + int(random.bounded(8));
            // Even positions take a consonant and odd ones a vowel, so a word of length 3 reads
            // like "bab". The bounds 17 and 5 are the letter counts of the two arrays and leave
            // out their closing zero; change them together.
            for (int i = 0; i < length; ++i)
                w += QLatin1Char(i % 2 ? vowels[random.bounded(5)] : consonants[random.bounded(17)]);
            words.push_back(w);
        }
        return words;
    }

    void fill()
    {
        namespace ado = platform::ado;
        QRandomGenerator random(7);
        // One transaction around all 100,100 inserts (100 folders, 50,000 memos, 50,000 texts);
        // otherwise SQLite would commit each row to disk on its own.
        conn.BeginTrans();
        ado::Command element(conn,
                             QStringLiteral("INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,FirstEdit,"
                                            "LastEdit) VALUES(?,?,?,?,?,?,?)"));
        element.Append(ado::adGUID);
        element.Append(ado::adGUID);
        element.Append(ado::adSmallInt);
        element.Append(ado::adTinyInt);
        element.Append(ado::adVarWChar, 255);
        element.Append(ado::adDate);
        element.Append(ado::adDate);
        ado::Command raw(conn, QStringLiteral("INSERT INTO Memos_Raw (MemoID,Raw) VALUES(?,?)"));
        raw.Append(ado::adGUID);
        raw.Append(ado::adLongVarWChar);
        const QDateTime start(QDate(2022, 1, 1), QTime(9, 0));
        const auto add = [&](const QString &id, const QString &parent, int pos, int type,
                             const QString &title, const QDateTime &when) {
            element.Parameters(0).Value = id;
            element.Parameters(1).Value = parent;
            element.Parameters(2).Value = pos;
            element.Parameters(3).Value = type;
            element.Parameters(4).Value = title;
            element.Parameters(5).Value = when;
            element.Parameters(6).Value = when;
            element.Execute();
        };
        QString folder;
        for (int i = 0; i < Memos; ++i) {
            // The folder row goes in ahead of its memos, which take its ID as parent. At i = 500
            // this gives "Folder 2" at position 2, and the memo that follows starts again at
            // position 1.
            if (i % (Memos / Folders) == 0) {
                folder = MemoSchema::NewGuid();
                add(folder, MemoSchema::RootID, i / (Memos / Folders) + 1, 2,
                    QStringLiteral("Folder %1").arg(i / (Memos / Folders) + 1), start);
            }
            const QString id = MemoSchema::NewGuid();
            QStringList words;
            for (int w = 0; w < WordsPerMemo; ++w)
                words << vocabulary[random.bounded(Vocabulary)];
            // The title repeats the first four words of the text. Steps of 1261 seconds spread the
            // memos over the two years: the last one, 49,999 * 1261 = 63,048,739 seconds after the
            // start, falls in the early hours of 1 January 2024.
            add(id, folder, i % (Memos / Folders) + 1, 10, words.mid(0, 4).join(u' '),
                start.addSecs(qint64(i) * 1261));
            raw.Parameters(0).Value = id;
            raw.Parameters(1).Value = words.join(u' ');
            raw.Execute();
        }
        conn.CommitTrans();
    }
};

} // namespace qx::bench
