#pragma once
// Opens a control's own context menu as a right click does, and reaches its
// entries by their labels.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>

// The menu open over a control; it closes and goes when this does.
class ContextMenu {
public:
    explicit ContextMenu(QWidget *control)
    {
        // A scroll area takes the right click on its viewport.
        QWidget *target = control;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            target = area->viewport();
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        menu_ = control->findChild<QMenu *>();
    }
    ~ContextMenu()
    {
        if (menu_) {
            menu_->close();
            delete menu_;
        }
    }
    ContextMenu(const ContextMenu &) = delete;
    ContextMenu &operator=(const ContextMenu &) = delete;

    // The menu, null if none opened.
    QMenu *menu() const { return menu_; }
    // The entry whose label (the text before any shortcut) is given.
    QAction *entry(const QString &label) const
    {
        for (QAction *action : actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == label)
                return action;
        return nullptr;
    }
    // The shortcut texts the entries show, in menu order.
    QStringList shortcuts() const
    {
        QStringList shown;
        for (const QAction *action : actions())
            if (action->text().contains(QLatin1Char('\t')))
                shown.append(action->text().section(QLatin1Char('\t'), 1));
        return shown;
    }

private:
    QList<QAction *> actions() const { return menu_ ? menu_->actions() : QList<QAction *>(); }

    QPointer<QMenu> menu_;
};
