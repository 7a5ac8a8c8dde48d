{"name": "Custom/Glow"}
