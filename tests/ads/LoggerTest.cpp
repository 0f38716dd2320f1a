/*
 * Checks two on-screen loggers, both of which append lines to a text label and can write to the
 * debug log as well. Logger is fetched through Instance(), which takes one from the scene or
 * creates it, and it looks for its console label by itself. VextalLogger is used through static
 * calls that act on the instance placed in the scene, and its label is assigned by hand.
 */
#include <string>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/Logger.h"
#include "ads/VextalLogger.h"

namespace orbel::test {
namespace {

TEST(Logger, WritesToTheConsoleLabelAndTheDebugLogOnlyWhenAsked) {
  AdsWorld world;
  eng::Text& console = world.AddConsole();
  LogCapture log;
  Logger& logger = Logger::Instance();
  EXPECT_EQ(&Logger::Instance(), &logger);
  EXPECT_EQ(logger.gameObject().name(), "Logger");
  EXPECT_EQ(logger.console.get(), &console);

  logger.Log("one");
  // The flag is static and outlives this world, so it is set back to false below to keep later
  // tests from logging. Only "two" is written while it is on, so the label gets both lines and the
  // log gets one.
  AdsController::debugLogs = true;
  logger.Log("two");
  AdsController::debugLogs = false;
  EXPECT_EQ(console.text, "one\ntwo\n");
  EXPECT_EQ(log.text(), "[info] two\n");
  EXPECT_EQ(world.CountNamed("Logger"), 1);
}

TEST(Logger, FindsAConsoleThatAppearsLaterAndSkipsTheLineWithoutOne) {
  AdsWorld world;
  Logger& logger = Logger::Instance();
  logger.Log("lost");  // no console yet: only the on-screen line is skipped
  eng::Text& console = world.AddConsole();
  // The label is looked up again when none was found before, so a console created after the logger
  // still receives lines.
  logger.Log("found");
  EXPECT_EQ(console.text, "found\n");
}

TEST(Logger, UsesALoggerAlreadyInTheScene) {
  AdsWorld world;
  Logger& placed = world.engine.CreateObject("Log").AddComponent<Logger>();
  EXPECT_EQ(&Logger::Instance(), &placed);
  // The placed logger sits on an object called "Log", so a count of 0 shows that Instance() did
  // not create an object of its own.
  EXPECT_EQ(world.CountNamed("Logger"), 0);
}

TEST(VextalLogger, MarksLevelsOnItsLabel) {
  AdsWorld world;
  // Without an instance nothing happens.
  VextalLogger::Log("nobody");

  eng::GameObject& object = world.engine.CreateObject("Vextal");
  eng::Text& label = world.engine.CreateObject("Label").AddComponent<eng::Text>();
  object.AddComponent<VextalLogger>().console = &label;
  LogCapture log;
  VextalLogger::Log("a");
  VextalLogger::LogWarning("b");
  VextalLogger::LogError("c");
  // On the label the level is a prefix, five "!" for a warning and five "?" for an error. The
  // debug log gets the plain text with its own level.
  EXPECT_EQ(label.text, "a\n!!!!!b\n?????c\n");
  EXPECT_EQ(log.text(), "[info] a\n[warning] b\n[error] c\n");

  VextalLogger::Clear();
  EXPECT_EQ(label.text, "");
  VextalLogger::instance->disable = true;
  VextalLogger::LogError("quiet");
  EXPECT_EQ(label.text, "");
}

TEST(VextalLogger, ASecondOneRemovesItsObject) {
  AdsWorld world;
  VextalLogger& first = world.engine.CreateObject("First").AddComponent<VextalLogger>();
  world.engine.CreateObject("Second").AddComponent<VextalLogger>();
  world.Frames(1);
  // The first instance keeps its place, and the later one takes its whole object with it, not just
  // the component.
  EXPECT_EQ(VextalLogger::instance.get(), &first);
  EXPECT_EQ(world.CountNamed("Second"), 0);
  EXPECT_EQ(world.CountNamed("First"), 1);
}

}  // namespace
}  // namespace orbel::test
