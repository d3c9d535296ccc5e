// Sources of this folder arrive with their features.
