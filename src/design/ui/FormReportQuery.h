#pragma once

#include "front/ui/Commands.h"
#include "front/ui/WindowForward.h"
#include "query/QueryModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QStackedLayout;
class QWidget;

namespace kelvo::controls {
class KelvoSelector;
}

namespace kelvo::design {

// The SQL editor of one report: its query in English and in Farsi, clause by
// clause, each clause with a button that opens its visual dialog, after
// which both languages are written again from the query model; or, in
// procedure mode, the call of a database procedure. Saving writes the texts
// and closes; cancel writes nothing.
class FormReportQuery final : public QDialog {
    Q_OBJECT
public:
    // copyingReport: the manager is inserting a report from another one.
    FormReportQuery(front::Session& session, front::Prompter& prompter, front::Windows& windows, qint32 reportID,
                    bool copyingReport, QWidget* parent = nullptr);
    ~FormReportQuery() override;

    void clearEditor();
    void loadDefinition();
    bool saved() const { return m_saved; }

    // The clause buttons' cycle, by clause.
    void runClause(query::Clause clause);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Unlocks the English column list for typing, and says so.
    void startManualSelect();

private:
    struct Boxes {
        QPlainTextEdit *select, *from, *where, *groupBy, *orderBy;
    };
    void buildClauseArea(QWidget& area);
    void buildProcedureFrame(QWidget& frame);
    query::ClauseBoxes boxTexts(const Boxes& boxes) const;
    void fillBoxes(bool select, bool from, bool where, bool groupBy, bool orderBy);
    // Gives every Farsi box whose English text changed since its reading was
    // made (typed by hand, or loaded without a reading) the reading of the
    // English text. A Farsi text a dialog wrote stays as it was written.
    void refreshReadings();
    void readBoxesIntoClauses();
    void prepareCycle();
    void toggleDistinct();
    void showDistinctCaptions();
    void showLanguage();
    void checkQuery();
    void save();
    QString storedFarsiQuery() const;
    void setProcedureMode(bool procedure);
    void procedureChosen();
    void fillProcedureValues();
    void addProcedureValue();
    void pickProcedureValue();
    void toggleProcedureEditing();

    front::Session& m_session;
    // The query being designed, handed to the dialogs this editor opens.
    query::QueryStores m_design;
    front::Prompter& m_prompter;
    front::Windows& m_windows;
    front::CommandRunner m_commands;
    qint32 m_reportID;
    bool m_copyingReport;
    Boxes m_english{}, m_farsi{};
    QPlainTextEdit* m_selectDisplay = nullptr;
    QWidget* m_clauseArea = nullptr;
    QLabel* m_status = nullptr; // the status line
    QWidget* m_englishArea = nullptr;
    QWidget* m_farsiArea = nullptr;
    QStackedLayout* m_languagePages = nullptr; // the English or the Farsi boxes
    QStackedLayout* m_modePages = nullptr;     // the clauses or the procedure
    QRadioButton *m_optEnglish = nullptr, *m_optFarsi = nullptr;
    QRadioButton *m_optQuery = nullptr, *m_optProcedure = nullptr;
    QWidget* m_procedureFrame = nullptr;
    controls::KelvoSelector* m_procedure = nullptr;
    QLabel* m_procedureHelp = nullptr;
    QComboBox* m_procedureValues = nullptr;
    QPlainTextEdit *m_callEnglish = nullptr, *m_callFarsi = nullptr;
    QRadioButton *m_optCallEnglish = nullptr, *m_optCallFarsi = nullptr;
    QString m_loadedQuery;
    // Per clause, the English text the Farsi box reads; a null text when
    // the box holds no reading of it.
    query::ClauseBoxes m_readEnglish;
    bool m_saved = false;
};

} // namespace kelvo::design
