/*
 * Covers loading scenes by name, the order of siblings and building objects from templates.
 * Builders registered under a name create the objects; loadScene only accepts a request, and the
 * swap comes at the end of the next step. Tests therefore step the engine before looking for the
 * new scene, and use a surviving object to tell what a load removes from what it keeps.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Probe : Component {
    // Static, so the value can be read without a pointer into the scene; -1 means that no awake()
    // has run.
    static inline int awakeSawField = -1;
    int field = 0;
    void awake() override { awakeSawField = field; }
};

void registerScenes() {
    Scenes::add("A", [] {
        Object* root = createObject("rootA");
        createObject("childA", root);
        auto* p = root->addComponent<Probe>();
        p->field = 7;  // set before awake: builders run before activation
    });
    Scenes::add("B", [] { createObject("rootB"); });
}

}  // namespace

TEST(Scenes, LoadReplacesTheSceneKeepsSurvivorsAndDropsPendingCalls) {
    registerScenes();
    Engine e;
    ASSERT_TRUE(e.loadScene("A"));
    e.step(0.1);
    EXPECT_EQ(e.sceneName(), "A");
    EXPECT_EQ(Probe::awakeSawField, 7);
    ASSERT_NE(e.find("childA"), nullptr);

    Object* keeper = e.createObject("keeper");
    auto* keep = keeper->addComponent<Probe>();
    keeper->dontDestroyOnLoad();
    auto* sceneScript = e.find("rootA")->getComponent<Probe>();
    int sceneCalls = 0, keeperCalls = 0;
    sceneScript->invoke("x", 0.5, [&] { ++sceneCalls; });
    keep->invoke("y", 0.5, [&] { ++keeperCalls; });

    ASSERT_TRUE(e.loadScene("B"));
    EXPECT_NE(e.find("rootA"), nullptr);  // the load happens at the end of the frame
    e.step(0.1);
    EXPECT_EQ(e.find("rootA"), nullptr);
    EXPECT_NE(e.find("rootB"), nullptr);
    EXPECT_NE(e.find("keeper"), nullptr);
    e.advance(1.0);
    // Its component went with the old scene, while the keeper's identical call lived through the
    // load and ran.
    EXPECT_EQ(sceneCalls, 0);
    EXPECT_EQ(keeperCalls, 1);
}

TEST(Scenes, UnknownSceneLogsAnErrorAndChangesNothing) {
    registerScenes();
    Engine e;
    e.loadScene("A");
    e.step(0.1);
    LogCapture log;
    EXPECT_FALSE(e.loadScene("NoSuchScene"));
    e.step(0.1);
    EXPECT_EQ(e.sceneName(), "A");
    EXPECT_NE(e.find("rootA"), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(Scenes, SiblingOrderAndTemplates) {
    Engine e;
    Object* parent = e.createObject("parent");
    for (const char* n : {"a", "b", "c"}) e.createObject(n, parent);
    parent->child(0)->setAsLastSibling();
    auto names = [&] {
        std::string s;
        for (auto& c : parent->children()) s += c->name();
        return s;
    };
    // Moving "a" to the end turns "abc" into "bca"; it is then child 2, and index 0 puts it back
    // in front.
    EXPECT_EQ(names(), "bca");
    parent->child(2)->setSiblingIndex(0);
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(parent->child(99), nullptr);

    Template::add("popup", [] {
        Object* o = createObject("popup");
        o->setLocalPosition({10, 20});
        createObject("Text", o);
        return o;
    });
    parent->setLocalPosition({100, 0});
    // With false the builder's local position stays as it is. Keeping the world position under a
    // parent at (100, 0) would have given (-90, 20).
    Object* p = Template::named("popup").instantiate(parent, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), parent);
    // Joins after the three existing children, hence index 3.
    EXPECT_EQ(p->siblingIndex(), 3);
    EXPECT_EQ(p->localPosition(), Vec3(10, 20));  // local placement kept
    EXPECT_NE(p->findChild("Text"), nullptr);

    LogCapture log;
    EXPECT_EQ(Template::named("missing").instantiate(parent), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
}
