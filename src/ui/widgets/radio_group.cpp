/*
 * Builds a captioned box holding one radio button per item, laid out as a row or a column. All the
 * buttons sit in one exclusive QButtonGroup whose ids are the item indices, so reading and setting
 * the choice both go through those ids.
 */
#include "widgets/radio_group.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace duskwheel::ui {

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
                       Qt::Orientation orientation, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto* layout = new QBoxLayout(
        orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName + QLatin1Char('_') + items[i]);
        // The id is the item's position, so checkedId() answers the index directly, and -1 while
        // no button is checked.
        group_->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; to choose none, let go of it.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons()) {
        button->setChecked(false);
    }
    group_->setExclusive(true);
}

} // namespace duskwheel::ui
