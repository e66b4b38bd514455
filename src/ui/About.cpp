// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include "ui_About.h"

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFormAbout>()) {
    ui->setupUi(this);
}

TFormAbout::~TFormAbout() = default;
