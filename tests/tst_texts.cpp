// SPDX-License-Identifier: GPL-3.0-or-later
// The text tables and the order in which the language commands write them.
#include <QTest>

#include "Texts.h"

using lang::TextId;

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void lookup_data() {
        QTest::addColumn<TextId>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("title de") << TextId::MessageTitle << "de"
                                  << "Hinweis!";
        QTest::newRow("title usa") << TextId::MessageTitle << "usa"
                                   << "Note!";
        QTest::newRow("length de")
            << TextId::PromptLength << "de"
            << QString::fromUtf16(u"Bitte L\u00e4nge (Geradanteil) des Stabes angeben!");
        QTest::newRow("stress eng") << TextId::PromptPermissibleStress << "eng"
                                    << "Please enter permissibl Shear Stress!";
        QTest::newRow("cap usa") << TextId::NoticeDiameterMax << "usa"
                                 << "Come on, 25mm is more than enough!";
        QTest::newRow("check off de")
            << TextId::VerdictCheckOff << "de" << QString::fromUtf16(u"Pr\u00fcfung aus!");
        QTest::newRow("ok de") << TextId::VerdictOk << "de"
                               << "i.O.";
        QTest::newRow("ok eng") << TextId::VerdictOk << "eng"
                                << "OK";
        QTest::newRow("ok usa") << TextId::VerdictOk << "usa"
                                << "cool!";
        QTest::newRow("code is case-sensitive") << TextId::VerdictOk << "DE"
                                                << "";
        QTest::newRow("code with blank") << TextId::VerdictOk << "de "
                                         << "";
        QTest::newRow("empty code") << TextId::VerdictOk << ""
                                    << "";
    }
    void lookup() {
        QFETCH(TextId, id);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(lang::Text(id, code), text);
    }

    void commandOrder() {
        const auto english = lang::LanguageCommandWrites("eng");
        const auto german = lang::LanguageCommandWrites("de");
        QCOMPARE(english.size(), size_t(23));
        QCOMPARE(german.size(), size_t(23));
        QStringList englishOrder, germanOrder;
        for (const auto& w : english) {
            englishOrder << w.control;
        }
        for (const auto& w : german) {
            germanOrder << w.control;
        }
        const QStringList rest{"StaticText2",  "StaticText1",  "StaticText3",  "GroupBox5",
                               "GroupBox3",    "GroupBox6",    "GroupBox4",    "RadioButton1",
                               "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton6",
                               "RadioButton5", "StaticText11", "CheckBox1",    "Berechnen",
                               "Button2"};
        const QStringList menus{"Datei1", "Beenden1", "Language1", "Hilfe1", "ber3"};
        QCOMPARE(englishOrder, QStringList{"Form1"} + menus + rest);
        QCOMPARE(germanOrder, menus + QStringList{"Form1"} + rest);
        QVERIFY(lang::LanguageCommandWrites("xx").empty());
    }

    // German differs from the start-up captions in exactly three rows.
    void germanAgainstStartUp() {
        QStringList differing;
        for (const auto& row : lang::CaptionTable()) {
            if (QString::fromUtf16(row.startUp) != QString::fromUtf16(row.german)) {
                differing << row.control;
            }
        }
        QCOMPARE(differing, (QStringList{"Form1", "ber3", "StaticText3"}));
    }

    // No text carries an ASCII apostrophe, and none has two blanks in a row but the one
    // start-up caption with two trailing blanks.
    void characters() {
        QStringList all;
        for (const auto& row : lang::CaptionTable()) {
            for (auto text : {row.startUp, row.german, row.english, row.hidden}) {
                all << QString::fromUtf16(text);
            }
        }
        for (int id = 0; id <= int(TextId::VerdictOk); ++id) {
            for (auto code : {"de", "eng", "usa"}) {
                const QString text = lang::Text(TextId(id), code);
                QCOMPARE(text.trimmed(), text);
                all << text;
            }
        }
        for (const QString& text : all) {
            QVERIFY2(!text.contains(u'\''), qPrintable(text));
            if (text != u" Verdrehwinkel  ") {
                QVERIFY2(!text.trimmed().contains("  "), qPrintable(text));
            }
        }
        QVERIFY(all.contains(QString::fromUtf16(u"That\u00b4s it")));
        QVERIFY(all.contains(QString::fromUtf16(u"let\u0060s get out of here")));
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
