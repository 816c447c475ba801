#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelvo::repository {

// A definition's own columns, as the report manager shows and saves them.
struct ReportHeader {
    qint32 id = -1;
    QString title;
    QString alias;
    QString notes;
    bool isGeneral = false;
    bool makeSecure = false;
    bool makeTree = false;
    bool showFlatternParameters = true;
    bool mediaVisible = false;
    std::optional<qint32> systemID;   // none when the selector is empty
    std::optional<qint32> formTypeID; // none when the selector is empty
    std::optional<qint32> groupID;    // the report group; none when the selector is empty
    std::optional<qint32> creatorID;  // the creator control's tag
    QString creatorName;              // shown only
    QDate createDate;                 // the date control's Value
    QString farsiCreateDate;          // the date control's Text (yyyy/mm/dd); written only
    bool treeFlag = false;            // MakeTree is 1
};

} // namespace kelvo::repository
