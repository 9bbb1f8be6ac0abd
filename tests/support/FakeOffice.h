// A stand-in for LibreOffice that converts as many documents as it is given: each input
// becomes the output kind's first bytes (those of a .doc or "PK\3\4") and the input's bytes in the --outdir folder, with LibreOffice's line on
// its output; an input holding "broken" gets LibreOffice's error instead. Every start adds a
// line to starts.txt beside it.
#pragma once

#include <support/TestFiles.h>

#include <QDir>
#include <QFile>

namespace qx::test {

inline QString fakeBatchOffice(const QDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("soffice"));
    const QByteArray starts = folder.filePath(QStringLiteral("starts.txt")).toUtf8();
    writeFile(path,
              "#!/bin/sh\n"
              "echo start >> '"
                      + starts
                      + "'\n"
                        "out=''; prev=''\n"
                        "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
                        "ext=''\n"
                        "for a in \"$@\"; do case \"$a\" in *:*) [ -z \"$ext\" ] && [ \"$prev2\" = "
                        "--convert-to ] && ext=${a%%:*};; esac; prev2=$a; done\n"
                        "for a in \"$@\"; do case \"$a\" in */in/*)\n"
                        "  b=$(basename \"$a\"); b=${b%.*}\n"
                        "  if grep -q broken \"$a\"; then echo 'Error: source file could not be "
                        "loaded' >&2\n"
                        "  else { case $ext in doc) printf "
                        "'\\320\\317\\021\\340\\241\\261\\032\\341';;\n"
                        "    *) printf 'PK\\003\\004';; esac; cat \"$a\"; } > \"$out/$b.$ext\"\n"
                        "    echo \"convert $a as a Writer document -> $out/$b.$ext using filter : "
                        "x\"; fi;;\n"
                        "esac; done\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// How often the stand-in in folder was started.
inline int fakeOfficeStarts(const QDir &folder)
{
    return int(readFile(folder.filePath(QStringLiteral("starts.txt"))).count("start\n"));
}

} // namespace qx::test
