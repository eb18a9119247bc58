#include "DeviceComparisonForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FrameStrings.h"
#include "Help.h"
#include "ProgramState.h"  // kProgramTitle

TDeviceComparisonForm::TDeviceComparisonForm(const std::vector<TFieldMismatch>& differences,
                                             QWidget* parent)
    : QDialog(parent) {
  setObjectName("DeviceComparisonForm");
  setWindowTitle(QString::fromLatin1(kProgramTitle) + " - " +
                 FrameString(FrameText::ComparisonTitle));
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpKeyword(this, QStringLiteral("HTML/common/compare-with-device.html"));

  differenceTable = new QTableWidget(static_cast<int>(differences.size()), 3, this);
  differenceTable->setObjectName("DifferenceTable");
  differenceTable->setHorizontalHeaderLabels({FrameString(FrameText::FieldColumn),
                                              FrameString(FrameText::WindowColumn),
                                              FrameString(FrameText::DeviceColumn)});
  differenceTable->verticalHeader()->hide();
  differenceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  differenceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
    const TFieldMismatch& d = differences[static_cast<size_t>(row)];
    const QString cells[] = {d.Label, d.Expected, d.Actual};
    for (int column = 0; column < 3; ++column)
      differenceTable->setItem(row, column, new QTableWidgetItem(cells[column].simplified()));
  }
  differenceTable->resizeColumnsToContents();
  differenceTable->horizontalHeader()->setStretchLastSection(true);
  differenceTable->setMinimumSize(480, 220);
  differenceTable->setVisible(!differences.empty());

  noDifferencesLabel = new QLabel(FrameString(FrameText::NoDifferences), this);
  noDifferencesLabel->setObjectName("NoDifferencesLabel");
  noDifferencesLabel->setAlignment(Qt::AlignCenter);
  noDifferencesLabel->setMinimumSize(260, 60);
  noDifferencesLabel->setVisible(differences.empty());

  closeButton = new QPushButton(FrameString(FrameText::Close), this);
  closeButton->setObjectName("CloseButton");
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(differenceTable, 1);
  layout->addWidget(noDifferencesLabel, 1);
  layout->addLayout(buttons);
}
