/*
 * Shows one ticker's fundamental data in a dialog: a form with ticker, description, date and
 * overall rating, above either a table of fields or a sentence that says why there is none.
 * ShowFundamentals reads the data once, builds the dialog from it and blocks until the user closes
 * it. The constructor copies what it needs into widgets, so the data need not outlive the call,
 * and Qt deletes the widgets with the dialog that is their parent.
 */
#include "fundamentals/viewer/view_fundamentals_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "marketdb/calendar/date_text.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fundamentals {
namespace {

QString Text(const std::string& text) {
    return shared::ToQString(text);
}

QTreeWidget* FieldTable(const DisplayedFields& fields, QWidget* parent) {
    auto* table = new QTreeWidget(parent);
    table->setRootIsDecorated(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);  // Close keeps the focus, so Enter closes
    table->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value"), QStringLiteral("Rank")});
    for (const DisplayedField& field : fields.fields) {
        // Constructing the item with the table appends it and makes the table its owner, so rows
        // keep the order of the fields.
        auto* item = new QTreeWidgetItem(table, {Text(field.name), Text(field.value), Text(field.rank)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A stretched last section would override the size mode of Rank; with it off, Field alone
    // takes the spare width.
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Forty widths of M in the table's own font, so the minimum grows with the font.
    table->setMinimumWidth(table->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 40);
    return table;
}

}  // namespace

ViewFundamentalsDlg::ViewFundamentalsDlg(const DisplayedFields& fields, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Fundamentals of %1").arg(Text(fields.ticker)));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ticker:"), new QLabel(Text(fields.ticker), this));
    form->addRow(QStringLiteral("Description:"), new QLabel(Text(fields.description), this));
    form->addRow(QStringLiteral("Date:"),
                 new QLabel(fields.date ? Text(marketdb::bdate2str(*fields.date)) : QStringLiteral("none"), this));
    form->addRow(QStringLiteral("Overall fundamental rating:"),
                 new QLabel(fields.rating ? QString::number(*fields.rating) : QStringLiteral("N/A"), this));
    layout->addLayout(form);
    if (fields.hasData) {
        layout->addWidget(FieldTable(fields, this), 1);
    } else {
        // An empty selection is tested first, because its remedy is to choose fields, whatever the
        // ticker.
        auto* none =
            new QLabel(fields.fields.empty()
                           ? QStringLiteral("No fundamental fields are selected. Choose them with Specify Strategy.")
                           : QStringLiteral("There is no fundamental data for %1.").arg(Text(fields.ticker)),
                       this);
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the box reports a click on it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    layout->addWidget(buttons);
}

void ShowFundamentals(QWidget* parent, const std::string& ticker) {
    ViewFundamentalsDlg dialog(ReadDisplayedFields(ticker), parent);
    dialog.exec();
}

}  // namespace tickvane::fundamentals
