/*
 * Gives each test a fresh temporary folder, set as the fake environment's program folder and
 * holding database/yd.qorv with one CRLF-ended line, then creates Form1; TearDown deletes Form1
 * and nulls the global so no later test inherits it.
 */
#pragma once
// The program's folder with a tips file of one tip, and the main window.
#include "app/belvani.h"
#include "fake_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.env().folder = folder.path();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("database")));
        QFile tips(folder.filePath(QStringLiteral("database/yd.qorv")));
        ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
        tips.write("9+5=9+1+4\r\n");
        tips.close();
        platform::Application->CreateForm(Form1);
    }
    void TearDown() override { delete std::exchange(Form1, nullptr); }

    FakeEnvironmentScope scope;
    QTemporaryDir folder;
};
