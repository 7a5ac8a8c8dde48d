/*
 * Exercises the scene graph: object lookup, parenting maths, hierarchy order, scene loading,
 * cloning and replacing a transform. The tests act through handles they keep, so a destroyed
 * object can still be asked about through IsNull. Recorder components write their callbacks to the
 * shared Events() list, and a test that checks this list clears it right before the action it
 * measures. The checks look at state straight after a call, without stepping the player.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine_fixture.h"

using namespace engine_test;
using ::testing::ElementsAre;

namespace {

using SceneGraph = EngineTest;

// Adds nothing to Recorder; it exists so that a search by type can meet a strict subclass.
class Special : public Recorder {};

// Keeps the input order, so an ElementsAre on the result checks the order of the objects as well
// as their names.
std::vector<std::string> Names(const std::vector<std::shared_ptr<GameObject>>& v) {
  std::vector<std::string> out;
  for (auto& g : v) out.push_back(g->name());
  return out;
}

// The tolerance is absolute and applied per component: turns by 90 degrees leave small float
// residues where the exact answer is 0, so an exact comparison would fail.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneGraph, FindObjectsOfTypeSeesInactiveAndSubclassesButNotDestroyed) {
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  b->SetActive(false);
  auto ra = AddRecorder(a, "a");
  auto rb = MakeObject<Special>();
  b->AddComponent(rb);
  auto gone = AddRecorder(GameObject::Create("c"), "c");
  // Destroys only the component. Its object "c" stays in the scene, so the count of 2 below shows
  // that the search follows components, not objects.
  DestroyImmediate(gone);

  auto found = Object::FindObjectsOfType<Recorder>();
  ASSERT_EQ(found.size(), 2u);
  // The order is checked too: ra was added before rb, and rb is listed although its object is
  // inactive.
  EXPECT_EQ(found[0], ra);
  EXPECT_EQ(found[1], rb);
  EXPECT_EQ(Object::FindObjectsOfType<Special>().size(), 1u);
  // Find only sees active objects.
  EXPECT_EQ(GameObject::Find("a"), a);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(SceneGraph, ParentingKeepsWorldPlacement) {
  auto p = GameObject::Create("p")->transform();
  p->SetLocalPosition({10, 0, 0});
  p->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  p->SetLocalScale({2, 2, 2});
  auto c = GameObject::Create("c")->transform();
  c->SetLocalPosition({10, 2, 0});

  // SetParent keeps the world placement by default, so the local values are recomputed. The offset
  // from p is (0, 2, 0); undoing the turn gives (2, 0, 0), and undoing the scale of 2 gives (1, 0,
  // 0).
  c->SetParent(p);
  ExpectNear(c->position(), {10, 2, 0});
  ExpectNear(c->localPosition(), {1, 0, 0});  // rotated by -90 and halved
  ExpectNear(c->lossyScale(), {1, 1, 1});
  ExpectNear(c->localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(p->InverseTransformPoint(p->TransformPoint({3, 4, 5})), {3, 4, 5});

  // Moving the parent moves the child; its world position composes.
  p->SetPosition({0, 0, 0});
  // The local (1, 0, 0) is doubled to (2, 0, 0), then turned by 90 degrees to (0, 2, 0); with p at
  // the origin nothing is added.
  ExpectNear(c->position(), {0, 2, 0});
  c->SetPosition({5, 5, 0});
  ExpectNear(c->position(), {5, 5, 0});

  // Without worldPositionStays the local values are kept.
  auto d = GameObject::Create("d")->transform();
  d->SetLocalPosition({1, 0, 0});
  d->SetParent(p, false);
  ExpectNear(d->localPosition(), {1, 0, 0});
  // d has the same local position as c had under p, so it lands on the same world point.
  ExpectNear(d->position(), {0, 2, 0});

  // Back to the root keeps world placement too.
  c->SetParent(nullptr);
  ExpectNear(c->position(), {5, 5, 0});
  ExpectNear(c->localPosition(), {5, 5, 0});
}

// World-space math over chains shorter and longer than what the walk keeps
// on the stack: both must compose in the same order.
TEST_F(SceneGraph, WorldMathComposesOverShortAndLongChains) {
  for (int depth : {1, 3, 16, 17, 40}) {
    SCOPED_TRACE(depth);
    auto t = GameObject::Create("root")->transform();
    float scale = 1;
    for (int i = 0; i < depth; ++i) {
      auto c = GameObject::Create("c")->transform();
      c->SetParent(t, false);
      c->SetLocalPosition({1, float(i % 3), 0});
      c->SetLocalRotation(Quaternion::Euler(0, 0, 90));
      // Alternating 2 and 0.5 keeps the product at 2 for odd depths and 1 for even ones, so 40
      // levels neither overflow nor lose precision. Scales are uniform, which keeps lossyScale
      // exact under rotation.
      c->SetLocalScale(i % 2 ? Vector3{0.5f, 0.5f, 0.5f} : Vector3{2, 2, 2});
      scale *= i % 2 ? 0.5f : 2.0f;
      t = c;
    }
    const Vector3 v{3, -4, 5};
    ExpectNear(t->InverseTransformPoint(t->TransformPoint(v)), v);
    ExpectNear(t->lossyScale(), {scale, scale, scale});
    // Depth 1 and 17 give index 1, depth 3 gives index 3, and 16 and 40 give index 0, a whole
    // number of turns.
    const Vector3 turned[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};  // 90 degrees a level
    ExpectNear(t->rotation() * Vector3{1, 0, 0}, turned[depth % 4]);
    // Setting a world position has to invert the whole parent chain to find the local one, so
    // reading it back checks both directions.
    t->SetPosition({7, 8, 9});
    ExpectNear(t->position(), {7, 8, 9});
  }
}

TEST_F(SceneGraph, HierarchyOrderPathsAndRefusedCycles) {
  LogCapture cap;
  auto root = GameObject::Create("root");
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  auto deep = GameObject::Create("deep");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(root->transform());
  deep->transform()->SetParent(b->transform());
  EXPECT_EQ(root->transform()->Find("b/deep"), deep->transform());
  EXPECT_EQ(root->transform()->Find("b/none"), nullptr);
  EXPECT_EQ(GameObject::Find("root/b/deep"), deep);
  // A leading slash anchors the path at a root object, and b is a child of root.
  EXPECT_EQ(GameObject::Find("/b/deep"), nullptr);

  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

  // deep is a grandchild of root, so this would close a loop. The call is refused with one error
  // and root stays parentless.
  root->transform()->SetParent(deep->transform());
  EXPECT_EQ(root->transform()->parent(), nullptr);
  EXPECT_EQ(cap.Texts(LogLevel::Error).size(), 1u);

  auto recs = std::vector<std::shared_ptr<Recorder>>{AddRecorder(deep, "d"), AddRecorder(a, "a")};
  b->SetActive(false);
  // deep is inactive through its parent b, which leaves only the recorder on a.
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
  auto all = root->GetComponentsInChildren<Recorder>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], recs[0]);  // b (first child) before a
  // The search starts at the object itself, so deep finds its own recorder; true is needed because
  // b is inactive.
  EXPECT_EQ(deep->GetComponentInParent<Recorder>(true), recs[0]);
}

TEST_F(SceneGraph, LoadSceneKeepsOnlyMarkedRoots) {
  auto keep = GameObject::Create("keep");
  auto drop = GameObject::Create("drop");
  AddRecorder(drop, "drop");
  DontDestroyOnLoad(keep);
  // Drops the callbacks from adding the recorder, so that only those caused by the load remain.
  Events().clear();
  SceneManager::LoadScene([] { GameObject::Create("fresh"); });
  EXPECT_THAT(Events(), ElementsAre("drop:OnDisable", "drop:OnDestroy"));
  EXPECT_TRUE(IsNull(drop));
  EXPECT_FALSE(IsNull(keep));
  EXPECT_THAT(Names(Scene::GetRootGameObjects()), ElementsAre("fresh"));
  EXPECT_THAT(Names(Scene::GetDontDestroyOnLoadObjects()), ElementsAre("keep"));
}

TEST_F(SceneGraph, InstantiateCopiesHierarchyThenWakesIt) {
  auto src = GameObject::Create("src");
  src->transform()->SetLocalPosition({1, 2, 3});
  src->set_tag("Player");
  auto kid = GameObject::Create("kid");
  kid->transform()->SetParent(src->transform());
  AddRecorder(src, "s");
  AddRecorder(kid, "k");
  struct Plain : Behaviour {};  // no Clone: left out
  src->AddComponent<Plain>();
  Events().clear();

  auto copy = Instantiate(src);
  EXPECT_EQ(copy->name(), "src(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
  ASSERT_EQ(copy->transform()->childCount(), 1);
  // Only the root of the copy gets the "(Clone)" suffix; children keep their names.
  EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "kid");
  EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
  // Awake/OnEnable only once the whole copy exists.
  EXPECT_THAT(Events(), ElementsAre("s':Awake", "s':OnEnable", "k':Awake", "k':OnEnable"));
}

TEST_F(SceneGraph, RectStyleTransformReplacesPlainOne) {
  struct Rect : Transform {
    float width = 0;
  };
  auto go = GameObject::CreateWith<Rect>("ui");
  EXPECT_NE(std::dynamic_pointer_cast<Rect>(go->transform()), nullptr);

  auto plain = GameObject::Create("plain");
  auto kid = GameObject::Create("kid");
  kid->transform()->SetParent(plain->transform());
  // Held on purpose: the old transform must be seen as destroyed after its replacement, while kid
  // moves over to the new one.
  auto old = plain->transform();
  auto rect = plain->AddComponent<Rect>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(plain->transform(), rect);
  EXPECT_TRUE(IsNull(old));
  EXPECT_EQ(kid->transform()->parent(), rect);
  EXPECT_EQ(plain->components().size(), 1u);
}

}  // namespace
