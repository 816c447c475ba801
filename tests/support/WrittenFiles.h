#pragma once

// Reading back the files a report was written to, as their readers see them.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelvo::test {

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a program writes to its standard output.
inline QString ProgramOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A part of a workbook ("xl/styles.xml", "xl/worksheets/sheet1.xml").
inline QString WorkbookPart(const QString& path, const QString& part)
{
    return ProgramOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
}

// The text of a PDF's pages, as a reader extracts it.
inline QString PdfText(const QString& path)
{
    return ProgramOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace kelvo::test
