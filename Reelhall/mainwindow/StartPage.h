#pragma once

#include <QObject>
#include <QString>

namespace Ui {
class MainWindow;
}

// The page shown while nothing plays: the start image of the language and
// skin, its link to the product's home page, and a height that never cuts
// its content.
class StartPage : public QObject
{
    Q_OBJECT
public:
    StartPage(Ui::MainWindow* pForm, QObject* pParent);

    void update();
    // The form's minimum height is a floor only: the window may not shrink
    // below the image and buttons the page shows, in any language.
    void fitHeight();

    static QString imageDir();
    static QString imageName(const QString& strImageDir, const QString& strLanguage);
    static int homePageControlState();

private:
    Ui::MainWindow* ui;
};
