/*
 * Tests two platform helpers: values declared with MODULE_VALUE, which ResetModuleValues brings
 * back to their declared start, and the trace functions that write a caught error to a logging
 * category. CapturedMessages collects what the categories print, so each test counts the messages
 * and checks their text. SkipOnError tells by its result whether the step finished without
 * throwing.
 */
#include "platform/errors.h"
#include "platform/modulevalues.h"
#include "platform/trace.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "capturedmessages.h"

namespace {

// Both values change in the reset test, one number and one string, so each kind must come back to
// its start.
MODULE_VALUE(std::uint8_t, SampleFlag, 1);
MODULE_VALUE(QString, SampleText, QStringLiteral("start"));

TEST(ModuleValuesTest, ResetBringsEveryValueBackToItsStart) {
  SampleFlag = 7;
  SampleText = QStringLiteral("changed");
  platform::ResetModuleValues();
  EXPECT_EQ(SampleFlag, 1);
  EXPECT_EQ(SampleText, QStringLiteral("start"));
}

void FailingStep() { throw platform::RuntimeError(QStringLiteral("Subscript out of range"), 9); }

TEST(TraceTest, ASkippedStepLeavesItsErrorAndPlaceInTheSubsystemsCategory) {
  CapturedMessages captured;
  // The throwing step gives false and one message; the finishing step gives true and adds none,
  // hence exactly one message below.
  EXPECT_FALSE(platform::SkipOnError(lcLogging, &FailingStep));
  EXPECT_TRUE(platform::SkipOnError(lcLogging, [] {}));
  ASSERT_EQ(captured.Messages().size(), 1);
  const QString trace = captured.Messages().first();
  EXPECT_TRUE(trace.startsWith(QStringLiteral("corvane.logging: "))) << trace.toStdString();
  EXPECT_TRUE(trace.contains(QStringLiteral("9 \"Subscript out of range\""))) << trace.toStdString();
  EXPECT_TRUE(trace.contains(QStringLiteral("trace_test.cpp:"))) << trace.toStdString();
}

TEST(TraceTest, ATrappedForeignErrorKeepsItsText) {
  CapturedMessages captured;
  try {
    throw std::out_of_range("vector index");
  } catch (const std::exception& error) {
    platform::TraceError(lcRig, error);
  }
  ASSERT_EQ(captured.Messages().size(), 1);
  EXPECT_TRUE(captured.Messages().first().contains(QStringLiteral("\"vector index\"")));
}

TEST(TraceTest, ProcedureNamesLoseNamespaceReturnTypeAndParameters) {
  struct Case {
    const char* signature;
    const char* name;
  };
  // std::source_location cannot be made by hand; the names come from real functions' spellings.
  for (const Case& c : {Case{"void app::Form1::mnuSetup_Click()", "Form1::mnuSetup_Click"},
                        Case{"void app::Form1::txtCall_KeyPress(int&)", "Form1::txtCall_KeyPress"},
                        Case{"int main(int, char**)", "main"}}) {
    // For example "void app::Form1::mnuSetup_Click()" loses "void", "app::" and "()" and leaves
    // "Form1::mnuSetup_Click".
    EXPECT_EQ(platform::ProcedureNameOf(QString::fromUtf8(c.signature)), QString::fromUtf8(c.name)) << c.signature;
  }
}

}  // namespace
