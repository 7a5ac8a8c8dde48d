#include "shell/script_export_lists.h"

namespace App {

std::vector<std::string> ScriptExportLists::tween_export_list = {
    // Enumerations.
    "Tween.AutoPlay",
    "Tween.AxisConstraint",
    "Tween.Ease",
    "Tween.LogBehaviour",
    "Tween.LoopType",
    "Tween.PathMode",
    "Tween.PathType",
    "Tween.RotateMode",
    "Tween.ScrambleMode",
    "Tween.TweenType",
    "Tween.UpdateType",
    // The main static class, virtual tweens (plain values, delayed calls), the ease factory.
    "Tween.Tweens",
    "Tween.VirtualTweens",
    "Tween.EaseFactory",
    // Tween objects.
    "Tween.Tweener",
    "Tween.Tween",
    "Tween.Sequence",
    "Tween.TweenParams",
    "Tween.Sequentiable",
    "Tween.TweenerCore.Vector3.Vector3.VectorOptions",
    // Callback without arguments or result.
    "Tween.TweenCallback",
    // Extension operations: on tweens, on tween settings, shortcuts from engine objects.
    "Tween.TweenExtensions",
    "Tween.TweenSettingsExtensions",
    "Tween.ShortcutExtensions",
    // Text-mesh UI: the 3D text component and its text base class.
    "TextMesh.Text3D",
    "TextMesh.TextBase",
};

std::vector<std::string> ScriptExportLists::skeleton_export_list = {
    "Skeleton.AnimationState",    "Skeleton.AnimationStateData", "Skeleton.SkeletonData",      "Skeleton.Skeleton",
    "Skeleton.UISkeletonGraphic", "Skeleton.SkeletonAnimation",  "Skeleton.SkeletonDataAsset", "Skeleton.TrackEntry",
};

}  // namespace App
