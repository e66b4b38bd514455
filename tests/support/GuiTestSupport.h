// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that drive the real windows: recording and closing modal boxes as they
// appear, and showing a window active.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// One modal box as it was seen.
struct SeenBox {
    QString objectName;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// While alive, finds each modal box as it opens, records it and closes it with its OK button
// (or hands it to `handler`, which must close it).
class ModalRecorder {
public:
    ModalRecorder() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(2);
    }
    QList<SeenBox> boxes;
    std::function<void(QWidget*)> handler;

    QStringList Texts() const {
        QStringList list;
        for (const SeenBox& box : boxes) {
            list << box.title + ": " + box.text;
        }
        return list;
    }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_last = modal;
            SeenBox seen{box->objectName(), box->windowTitle(), box->text(), box->icon(),
                         int(box->buttons().size())};
            boxes << seen;
            if (handler) {
                handler(box);
            } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            }
            m_last = nullptr;
        } else if (handler) {
            m_last = modal;
            handler(modal);
            m_last = nullptr;
        }
    }

    QTimer m_timer;
    QWidget* m_last = nullptr;
};

inline void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// What a menu caption shows, without its access-key marker.
inline QString Plain(QString caption) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}
